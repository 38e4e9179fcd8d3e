#pragma once

#include "shell/Pane.h"

namespace velmora {

class FundManagementPane : public Pane {
    Q_OBJECT
public:
    FundManagementPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
