#pragma once

#include "shell/Pane.h"

namespace velmora {

class RegisterPane : public Pane {
    Q_OBJECT
public:
    RegisterPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
