#pragma once

#include "shell/Pane.h"

namespace velmora {

class LoginPane : public Pane {
    Q_OBJECT
public:
    LoginPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
