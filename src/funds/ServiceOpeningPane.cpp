/*
 * Constructs the service-opening pane by passing the context, parent and geometry to Pane.
 */
#include "funds/ServiceOpeningPane.h"

namespace velmora {

ServiceOpeningPane::ServiceOpeningPane(ClientContext& context, QWidget* parent,
                                       const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
