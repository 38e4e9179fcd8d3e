/*
 * Constructs the feature pane by handing the context, parent and geometry straight to Pane.
 */
#include "funds/FeaturePane.h"

namespace velmora {

FeaturePane::FeaturePane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
