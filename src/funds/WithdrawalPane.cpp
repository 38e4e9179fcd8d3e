#include "funds/WithdrawalPane.h"

namespace velmora {

WithdrawalPane::WithdrawalPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
