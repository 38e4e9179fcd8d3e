#include "tools/ToolsPane.h"

namespace velmora {

ToolsPane::ToolsPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

}  // namespace velmora
