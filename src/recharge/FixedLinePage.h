#pragma once

#include "recharge/RechargePage.h"

namespace velmora {

// "固话宽带充值": fixed-line and broadband credit. Its controls, price query and order
// are not built yet: for now it is an empty page of the pane.
class FixedLinePage : public RechargePage {
    Q_OBJECT
public:
    FixedLinePage(ClientContext& context, QWidget* parent, QWidget* focusHolder);
};

}  // namespace velmora
