#include "funds/FundManagementPane.h"

namespace velmora {

FundManagementPane::FundManagementPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
