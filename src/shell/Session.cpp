#include "shell/Session.h"

#include "shell/AccountState.h"
#include "shell/MainWindow.h"
#include "shell/Pane.h"
#include "ui/FramelessWindow.h"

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

void EndSession(ClientContext& context, SessionEnd how) {
    Panes& panes = context.panes;
    if (how == SessionEnd::LoggedOut) {
        ClearAccountState(context.account);
        if (panes.mainWindow != nullptr) {
            for (FramelessWindow* window : panes.mainWindow->findChildren<FramelessWindow*>()) {
                window->close();
            }
        }
        // Every pane shows the empty record: nothing of the account that left stays on screen.
        ApplyAccountState(context);
    } else {
        context.account.LoggedIn = false;
    }
    if (Pane* login = panes.shell.login) {
        login->show();
        login->raise();
        if (QWidget* box = panes.shell.loginInput) {
            box->setFocus(Qt::OtherFocusReason);
        }
    }
    if (Pane* centre = panes.shell.navigation[NavIndex(NavPane::Centre)]) {
        centre->hide();
    }
}

}  // namespace velmora
