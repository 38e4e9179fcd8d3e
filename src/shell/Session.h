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

}  // namespace velmora
