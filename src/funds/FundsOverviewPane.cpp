/*
 * Constructs the funds-overview pane by passing the context, parent and geometry to Pane.
 */
#include "funds/FundsOverviewPane.h"

namespace velmora {

FundsOverviewPane::FundsOverviewPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
