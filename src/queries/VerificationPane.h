#pragma once

#include "shell/Pane.h"

namespace velmora {

class VerificationPane : public Pane {
    Q_OBJECT
public:
    VerificationPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
