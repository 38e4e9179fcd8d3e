#pragma once

#include "shell/Pane.h"

namespace velmora {

class ToolsPane : public Pane {
    Q_OBJECT
public:
    ToolsPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
