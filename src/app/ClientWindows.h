#pragma once

#include "shell/ClientContext.h"

namespace velmora {

class MainWindow;

// Creates the main window and every content pane, hidden, each at its place with its parent, in
// the order the panes expect one another; records them in `context.panes`. The caller owns the
// main window (which owns the panes).
MainWindow* BuildClientWindows(ClientContext& context);

// Brings the main window to the front, shown normal and active (when it is built).
void BringUpMainWindow(ClientContext& context);

// Shows the windows built as the program starts: the main window with the login pane in front
// and the keyboard focus in its user-name box, as after a logout, so that a name typed at once
// goes there.
void ShowClientWindows(ClientContext& context);

}  // namespace velmora
