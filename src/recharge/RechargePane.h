#pragma once

#include "shell/Pane.h"

namespace velmora {

class RechargePane : public Pane {
    Q_OBJECT
public:
    RechargePane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
