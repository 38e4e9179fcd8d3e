#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

#include "recharge/OrderBook.h"

class QSystemTrayIcon;

namespace velmora {

class OrderTracker;
struct ClientContext;

// The tray icon, where the desktop has a tray: its menu lists today's followed orders with their
// status, each with "查看订单" (the records pane on that order) and "再次充值" (the recharge page
// filled with it). The menu is rebuilt whenever the tracker changes.
class OrderTray : public QObject {
    Q_OBJECT
public:
    OrderTray(ClientContext& context, OrderTracker& tracker, QObject* parent);

    // More entries for an order's submenu, added after the tray's own (for example a receipt of a
    // completed order); called each time the menu is rebuilt.
    using EntryActions = std::function<void(QMenu& entry, const TrackedOrder& order)>;
    void AddEntryActions(EntryActions actions);

    // The menu as the tray shows it (built also where there is no tray, for tests).
    QMenu* menu() { return &menu_; }
    void Rebuild();

    // An order's line in the menu: time, kind, number, face value and status.
    static QString EntryText(const TrackedOrder& order);

private:
    ClientContext& context_;
    OrderTracker& tracker_;
    QMenu menu_;
    // The orders' submenus as the menu lists them now.
    std::vector<QPointer<QMenu>> entries_;
    QSystemTrayIcon* icon_ = nullptr;
    std::vector<EntryActions> entryActions_;
};

// A finished order's receipt entries, "打印小票…" and "保存小票为PDF…": the receipt is the one the
// order's records row gives (`LookUpOrderReceipt`, asked for when chosen), so both say the same.
void AddOrderReceiptEntries(ClientContext& context, QMenu& entry, const TrackedOrder& order);

}  // namespace velmora
