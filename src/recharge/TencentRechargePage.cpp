#include "recharge/TencentRechargePage.h"

namespace velmora {

TencentRechargePage::TencentRechargePage(ClientContext& context, QWidget* parent,
                                         QWidget* focusHolder)
    : RechargePage(context, parent, focusHolder) {}

}  // namespace velmora
