#include "recharge/FixedLinePage.h"

namespace velmora {

FixedLinePage::FixedLinePage(ClientContext& context, QWidget* parent, QWidget* focusHolder)
    : RechargePage(context, parent, focusHolder) {}

}  // namespace velmora
