#pragma once

#include <QByteArray>

#include "shell/ClientContext.h"

namespace velmora {

class MainWindow;

// Creates the main window and every content pane, hidden, each at its place with its parent, in
// the order the panes expect one another; records them in `context.panes`. The caller owns the
// main window (which owns the panes).
MainWindow* BuildClientWindows(ClientContext& context);

// Brings the main window to the front, shown normal and active (when it is built). On Wayland a
// window comes forward only with a token the desktop gave for it (`activationToken`, for example
// from a notification service); without one the desktop may only mark the window as asking for
// attention.
void BringUpMainWindow(ClientContext& context, const QByteArray& activationToken = {});

// The "今日订单" window of the main window (made when first asked for, brought to the front when
// open): today's orders without a tray. Ctrl+D in the main window and the avatar menu's last
// entry open it.
void OpenTodaysOrders(ClientContext& context);

// Shows the windows built as the program starts: the main window with the login pane in front
// and the keyboard focus in its user-name box, as after a logout, so that a name typed at once
// goes there.
void ShowClientWindows(ClientContext& context);

}  // namespace velmora
