#include "recharge/GameCardPane.h"

namespace velmora {

GameCardPane::GameCardPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
