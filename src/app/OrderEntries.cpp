/*
 * Makes the per-order menu entries and holds back every chosen action until no exchange is
 * pending. Each entry's slot hands its work to `OnceNoExchangePending`, which polls `InputHold` on
 * a timer tied to the main window. The deferred work then looks the panes up through
 * `context.panes` at run time, brings the window forward and acts on the records or recharge pane.
 * Order numbers are copied into the lambdas, since the menus that made them may be rebuilt before
 * the work runs.
 */
#include "app/OrderEntries.h"

#include <QTimer>

#include <algorithm>

#include "app/ClientWindows.h"
#include "recharge/OrderTracker.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "records/ReceiptOutput.h"
#include "shell/ClientContext.h"
#include "shell/MainWindow.h"
#include "ui/InputHold.h"

namespace velmora {
namespace {

// How often a held entry looks again whether the exchange has ended.
constexpr int kHeldRetryMs = 100;

}  // namespace

// There is no retry limit: while the hold lasts, the work is rescheduled every 100 ms (a hold of
// 250 ms runs it on the third check, about 300 ms later), and with `guard` as the timer's context
// a deleted guard drops it.
void OnceNoExchangePending(QObject* guard, std::function<void()> work) {
    if (!InputHold::IsHeld()) {
        work();
        return;
    }
    QTimer::singleShot(kHeldRetryMs, guard, [guard, work = std::move(work)]() mutable {
        OnceNoExchangePending(guard, std::move(work));
    });
}

QString OrderStatusText(const TrackedOrder& order) {
    // Only the final stages get fixed wording; a followed order shows the tracker's own status
    // text, or "充值中" while that is empty.
    switch (order.stage) {
        case TrackedOrder::Stage::Succeeded:
            return QStringLiteral("充值成功");
        case TrackedOrder::Stage::Refunded:
            return QStringLiteral("充值失败，已退款");
        case TrackedOrder::Stage::GivenUp:
            return QStringLiteral("仍在充值中");
        case TrackedOrder::Stage::Unconfirmed:
            return QStringLiteral("未确认");
        case TrackedOrder::Stage::NotFound:
            return QStringLiteral("未找到记录");
        case TrackedOrder::Stage::Following:
            break;
    }
    return order.status.isEmpty() ? QStringLiteral("充值中") : order.status;
}

void ShowOrderInRecords(ClientContext& context, const QString& number) {
    BringUpMainWindow(context);
    if (AccountRecordsPane* records = context.panes.accountRecords) {
        records->ShowOrder(number);
    }
}

void ShowNotifiedOrder(ClientContext& context, const QString& number,
                       const QByteArray& activationToken) {
    // The token is for now: the window comes forward at once, even while an exchange is pending
    // (windows move and paint meanwhile).
    BringUpMainWindow(context, activationToken);
    // `number` is copied because the work may run long after the notice's action returns.
    OnceNoExchangePending(context.panes.mainWindow, [&context, number] {
        OrderTracker* tracker = context.panes.orders;
        if (tracker == nullptr) {
            return;
        }
        // A notice may outlive its account's login: another account has no such order.
        const std::vector<TrackedOrder>& orders = tracker->book().orders();
        // Orders whose number is not yet known are skipped, so an empty number never matches.
        const bool ours = std::any_of(orders.begin(), orders.end(), [&](const TrackedOrder& o) {
            return o.numberKnown() && o.number == number;
        });
        if (ours) {
            ShowOrderInRecords(context, number);
        }
    });
}

void AddOrderEntries(ClientContext& context, QMenu& entry, const TrackedOrder& order,
                     const std::vector<OrderEntryActions>& more) {
    QObject* guard = context.panes.mainWindow;
    // The order is copied into the slot, so the entry keeps acting on it even after the tracker's
    // list changes.
    QAction* show = entry.addAction(QStringLiteral("查看订单"), &entry, [&context, guard, order] {
        OnceNoExchangePending(guard,
                              [&context, order] { ShowOrderInRecords(context, order.number); });
    });
    show->setEnabled(order.numberKnown());
    entry.addAction(QStringLiteral("再次充值"), &entry, [&context, guard, order] {
        OnceNoExchangePending(guard, [&context, order] {
            BringUpMainWindow(context);
            if (RechargePane* recharge = context.panes.recharge) {
                recharge->RepeatOrder(order.Again());
            }
        });
    });
    // Extra entries follow the two entries above, in the order of `more`.
    for (const OrderEntryActions& actions : more) {
        actions(entry, order);
    }
}

void AddOrderReceiptEntries(ClientContext& context, QMenu& entry, const TrackedOrder& order) {
    // Only a succeeded or refunded order with a known number gets receipt entries; for any other
    // order the menu is left unchanged.
    if ((order.stage != TrackedOrder::Stage::Succeeded &&
         order.stage != TrackedOrder::Stage::Refunded) ||
        !order.numberKnown()) {
        return;
    }
    QObject* guard = context.panes.mainWindow;
    // Only the number is kept: the receipt is looked up by it when the entry is chosen, not taken
    // from this order's data.
    const QString number = order.number;
    entry.addAction(QStringLiteral("打印小票…"), &entry, [&context, guard, number] {
        OnceNoExchangePending(guard, [&context, number] { PrintOrderReceipt(context, number); });
    });
    entry.addAction(QStringLiteral("保存小票为PDF…"), &entry, [&context, guard, number] {
        OnceNoExchangePending(guard,
                              [&context, number] { SaveOrderReceiptAsPdf(context, number); });
    });
}

}  // namespace velmora
