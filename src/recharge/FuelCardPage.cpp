#include "recharge/FuelCardPage.h"

namespace velmora {

FuelCardPage::FuelCardPage(ClientContext& context, QWidget* parent, QWidget* focusHolder)
    : RechargePage(context, parent, focusHolder) {}

}  // namespace velmora
