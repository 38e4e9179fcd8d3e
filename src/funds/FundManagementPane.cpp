#include "funds/FundManagementPane.h"

namespace velmora {

FundManagementPane::FundManagementPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

void FundManagementPane::SelectFundTab(int tab) {
    // The tabs themselves come with the top-up, withdrawal and transfer pages.
    selectedTab_ = tab;
}

}  // namespace velmora
