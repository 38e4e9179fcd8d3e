#pragma once

#include "shell/ClientContext.h"

namespace velmora {

// Writes the account record into every pane that shows it, in this order: funds overview (level,
// sign-in line, amounts, with the personal centre's user name), withdrawal, credit transfer,
// service opening, upgrade, statistics, features.
void ApplyAccountState(ClientContext& context);

// Switches the six panes with a logged-out look: verification, account records, recharge,
// statistics, withdrawal, credit transfer.
void SetPaneSessionState(ClientContext& context, bool loggedOut);

// How a session ends on the client's side.
enum class SessionEnd {
    // "注销登录" confirmed by the service: the record is cleared and the account's own small
    // windows close (a mode change from one of them would go out without user name or password).
    LoggedOut,
    // A new level opened or bought: the login ends and nothing else is forgotten, so that the
    // next login loads the new level.
    NewLevel,
};

// Ends the session: the login pane comes back over the personal centre, which hides, with the
// typing in the login's user box. The panes' logged-out look is the caller's.
void EndSession(ClientContext& context, SessionEnd how);

}  // namespace velmora
