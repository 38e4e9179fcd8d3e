#pragma once

#include <QByteArray>
#include <QMenu>
#include <QString>

#include <functional>
#include <vector>

#include "recharge/OrderBook.h"

namespace velmora {

struct ClientContext;

// More entries of an order, after the client's own (for example a finished order's receipt);
// called each time an order's entries are made.
using OrderEntryActions = std::function<void(QMenu& entry, const TrackedOrder& order)>;

// What can be done with one of today's orders wherever the client lists them (the tray's
// submenus, the "今日订单" window): "查看订单" (the records pane on that order, once its number is
// known), "再次充值" (the recharge page filled with it), then `more`. An entry chosen while an
// exchange is pending (a tray menu that the desktop shows over D-Bus reaches the client outside
// its windows, where input is not held) acts once that exchange has ended.
void AddOrderEntries(ClientContext& context, QMenu& entry, const TrackedOrder& order,
                     const std::vector<OrderEntryActions>& more);

// A finished order's receipt entries, "打印小票…" and "保存小票为PDF…": the receipt is the one the
// order's records row gives (`LookUpOrderReceipt`, asked for when chosen), so both say the same.
void AddOrderReceiptEntries(ClientContext& context, QMenu& entry, const TrackedOrder& order);

// An order's status as the client's lists of today's orders word it.
QString OrderStatusText(const TrackedOrder& order);

// The main window brought to the front on the records pane showing order `number` (a search by
// order number).
void ShowOrderInRecords(ClientContext& context, const QString& number);

// "查看订单" of a desktop notice: the main window comes forward at once (with the notification
// service's `activationToken`, which a Wayland desktop asks for), and shows order `number` in the
// records pane when it is an order of the account logged in now, once no exchange is pending.
void ShowNotifiedOrder(ClientContext& context, const QString& number,
                       const QByteArray& activationToken);

// Runs `work` at once, or as soon as no exchange is pending: what reaches the client from outside
// its windows (a D-Bus menu, a notice's action) must not start an exchange inside another's wait.
// Dropped if `guard` goes first.
void OnceNoExchangePending(QObject* guard, std::function<void()> work);

}  // namespace velmora
