#include "funds/CreditTransferPane.h"

namespace velmora {

CreditTransferPane::CreditTransferPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
