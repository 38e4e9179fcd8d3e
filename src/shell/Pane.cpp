#include "shell/Pane.h"

namespace velmora {

Pane::Pane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : QWidget(nullptr), context_(context) {
    // Placed first, then given its parent, hidden.
    setGeometry(geometry);
    setParent(parent);
    hide();
}

void Pane::EnsureBuilt() const {
    if (built_) {
        return;
    }
    // Panes are never const objects; building is what any first look at a control does.
    auto* self = const_cast<Pane*>(this);
    // Marked first: what the building calls may ask for the controls again.
    self->built_ = true;
    const QList<Pane*> subPanes = findChildren<Pane*>(Qt::FindDirectChildrenOnly);
    self->BuildControls();
    for (Pane* subPane : subPanes) {
        subPane->raise();
    }
    // In the order the shell wrote them: the record, the look, and the record again when it was
    // written last (a look may change what a record shows, and the other way round).
    const bool account = accountStatePending_;
    self->accountStatePending_ = false;
    if (account) {
        self->WriteAccountState();
    }
    if (loggedOut_.has_value()) {
        self->WriteSessionState(*loggedOut_);
        if (account && accountWrittenLast_) {
            self->WriteAccountState();
        }
    }
}

void Pane::ApplyAccountState() {
    if (built_) {
        WriteAccountState();
    } else {
        accountStatePending_ = true;
        accountWrittenLast_ = true;
    }
}

void Pane::SetSessionState(bool loggedOut) {
    loggedOut_ = loggedOut;
    accountWrittenLast_ = false;
    if (built_) {
        WriteSessionState(loggedOut);
    }
}

void Pane::setVisible(bool visible) {
    if (visible) {
        EnsureBuilt();
    }
    QWidget::setVisible(visible);
}

}  // namespace velmora
