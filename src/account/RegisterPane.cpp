#include "account/RegisterPane.h"

namespace velmora {

RegisterPane::RegisterPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
