#pragma once

#include "shell/Pane.h"

namespace velmora {

class WithdrawalPane : public Pane {
    Q_OBJECT
public:
    WithdrawalPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
