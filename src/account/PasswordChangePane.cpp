#include "account/PasswordChangePane.h"

namespace velmora {

PasswordChangePane::PasswordChangePane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
