#pragma once

#include "shell/Pane.h"

namespace velmora {

class AccountRecordsPane : public Pane {
    Q_OBJECT
public:
    AccountRecordsPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
