#pragma once

#include <QWidget>

#include "shell/ClientContext.h"

namespace velmora {

// A content pane or sub-pane: created hidden at its fixed place on its parent, alive until the
// program ends. Panes that show account data write it in `ApplyAccountState`; panes with a
// logged-out look switch it in `SetSessionState`.
class Pane : public QWidget {
    Q_OBJECT
public:
    Pane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // This pane's share of writing the account record into the panes.
    virtual void ApplyAccountState() {}
    // This pane's share of switching between the logged-out and the logged-in look.
    virtual void SetSessionState(bool /*loggedOut*/) {}

protected:
    ClientContext& context() const { return context_; }

private:
    ClientContext& context_;
};

}  // namespace velmora
