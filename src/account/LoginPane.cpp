#include "account/LoginPane.h"

namespace velmora {

LoginPane::LoginPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
