#include "recharge/RechargePane.h"

namespace velmora {

RechargePane::RechargePane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
