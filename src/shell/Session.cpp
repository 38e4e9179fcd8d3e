#include "shell/Session.h"

#include "shell/Pane.h"

namespace velmora {
void ApplyAccountState(ClientContext& context) {
    // A copy: a pane's share may not change the list it is called from.
    const std::vector<Pane*> panes = context.panes.shell.accountOrder;
    for (Pane* pane : panes) {
        pane->ApplyAccountState();
    }
}

void SetPaneSessionState(ClientContext& context, bool loggedOut) {
    const std::vector<Pane*> panes = context.panes.shell.sessionLook;
    for (Pane* pane : panes) {
        pane->SetSessionState(loggedOut);
    }
}

}  // namespace velmora
