#pragma once

#include "recharge/RechargePage.h"

namespace velmora {

// "加油卡充值": credit on a fuel card of one of the two oil companies. Its controls, price query
// and order are not built yet: for now it is an empty page of the pane.
class FuelCardPage : public RechargePage {
    Q_OBJECT
public:
    FuelCardPage(ClientContext& context, QWidget* parent, QWidget* focusHolder);
};

}  // namespace velmora
