/*
 * Declares a pane that adds only a constructor to Pane, so its behaviour is Pane's.
 */
#pragma once

#include "shell/Pane.h"

namespace velmora {

class ServiceOpeningPane : public Pane {
    Q_OBJECT
public:
    ServiceOpeningPane(ClientContext& context, QWidget* parent, const QRect& geometry);
};

}  // namespace velmora
