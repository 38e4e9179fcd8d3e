#pragma once

#include "shell/Pane.h"

namespace velmora {

class PasswordChangePane : public Pane {
    Q_OBJECT
public:
    PasswordChangePane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
