#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <vector>

#include "app/OrderEntries.h"
#include "recharge/OrderBook.h"

class QSystemTrayIcon;

namespace velmora {

class OrderTracker;
class TrayHostWatch;
struct ClientContext;

// The tray icon (the application's icon, "Velmora" as its tip), once the desktop has a tray: it
// may come after the program started or go and come back (`TrayHostWatch`). Its menu:
// "打开Velmora" (the main window to the front, as a click on the icon does), today's followed
// orders with their status, each a submenu of its entries (`AddOrderEntries`: "查看订单",
// "再次充值" and the entries added here), and "退出" (the program ends as when the main window is
// closed). The menu is rebuilt whenever the tracker changes.
class OrderTray : public QObject {
    Q_OBJECT
public:
    OrderTray(ClientContext& context, OrderTracker& tracker, QObject* parent);
    ~OrderTray() override;

    // More entries for an order's submenu, added after the tray's own (for example a receipt of a
    // completed order); called each time the menu is rebuilt.
    using EntryActions = OrderEntryActions;
    void AddEntryActions(EntryActions actions);

    // The menu as the tray shows it (built also where there is no tray, for tests).
    QMenu* menu() { return &menu_; }
    void Rebuild();

    // The icon the tray shows.
    QIcon icon() const;
    // The tray's icon once a tray has been seen (shown from then on), null before.
    QSystemTrayIcon* trayIcon() const { return icon_; }
    // The watch for a tray, until one is seen.
    TrayHostWatch* hostWatch() const { return watch_; }

    // An order's line in the menu: time, kind, number, face value and status.
    static QString EntryText(const TrackedOrder& order);

private:
    void ShowIcon();

    ClientContext& context_;
    OrderTracker& tracker_;
    QMenu menu_;
    // The orders' submenus as the menu lists them now.
    std::vector<QPointer<QMenu>> entries_;
    QSystemTrayIcon* icon_ = nullptr;
    TrayHostWatch* watch_ = nullptr;
    std::vector<EntryActions> entryActions_;
};

}  // namespace velmora
