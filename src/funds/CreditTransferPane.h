#pragma once

#include "shell/Pane.h"

namespace velmora {

class CreditTransferPane : public Pane {
    Q_OBJECT
public:
    CreditTransferPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
