#pragma once

#include "shell/Pane.h"

namespace velmora {

class GameCardPane : public Pane {
    Q_OBJECT
public:
    GameCardPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
