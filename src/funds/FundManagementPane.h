#pragma once

#include "shell/Pane.h"

namespace velmora {

class FundManagementPane : public Pane {
    Q_OBJECT
public:
    FundManagementPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // Shows one tab: 1 top-up, 2 credit transfer, 3 withdrawal.
    void SelectFundTab(int tab);
    // The tab last selected, 0 before any.
    int selectedTab() const { return selectedTab_; }

private:
    int selectedTab_ = 0;
};

}  // namespace velmora
