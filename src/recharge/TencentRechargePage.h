#pragma once

#include "recharge/RechargePage.h"

namespace velmora {

// "腾讯充值": Tencent QQ coins and memberships for a QQ number. Its controls, price query and order
// are not built yet: for now it is an empty page of the pane.
class TencentRechargePage : public RechargePage {
    Q_OBJECT
public:
    TencentRechargePage(ClientContext& context, QWidget* parent, QWidget* focusHolder);
};

}  // namespace velmora
