#include "shell/Pane.h"

namespace velmora {

Pane::Pane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : QWidget(nullptr), context_(context) {
    // Placed first, then given its parent, hidden.
    setGeometry(geometry);
    setParent(parent);
    hide();
}

}  // namespace velmora
