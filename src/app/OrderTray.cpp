#include "app/OrderTray.h"

#include <QApplication>
#include <QIcon>
#include <QSystemTrayIcon>

#include "app/ClientWindows.h"
#include "recharge/OrderTracker.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "records/ReceiptOutput.h"
#include "shell/ClientContext.h"

namespace velmora {
namespace {

QString StageText(const TrackedOrder& order) {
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

}  // namespace

OrderTray::OrderTray(ClientContext& context, OrderTracker& tracker, QObject* parent)
    : QObject(parent), context_(context), tracker_(tracker) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
        icon_->setToolTip(QStringLiteral("Velmora"));
        icon_->setContextMenu(&menu_);
        icon_->show();
    }
    connect(&tracker_, &OrderTracker::changed, this, &OrderTray::Rebuild);
    Rebuild();
}

void OrderTray::AddEntryActions(EntryActions actions) {
    entryActions_.push_back(std::move(actions));
    Rebuild();
}

QString OrderTray::EntryText(const TrackedOrder& order) {
    return QStringLiteral("%1  %2 %3 %4  %5")
        .arg(order.submittedAt.toString(QStringLiteral("HH:mm")), order.kind, order.target,
             order.faceValue, StageText(order));
}

void OrderTray::Rebuild() {
    // clear() keeps the entries' submenus (they are the menu's children). They go later rather
    // than at once: one of their own entries may be what led here (an exchange's wait lets the
    // tracker's changes in).
    for (const QPointer<QMenu>& entry : entries_) {
        if (entry) {
            entry->deleteLater();
        }
    }
    entries_.clear();
    menu_.clear();
    const std::vector<TrackedOrder> orders = tracker_.TodaysOrders();
    if (orders.empty()) {
        menu_.addAction(QStringLiteral("今天没有充值订单"))->setEnabled(false);
        return;
    }
    for (const TrackedOrder& order : orders) {
        QMenu* entry = menu_.addMenu(EntryText(order));
        entries_.emplace_back(entry);
        QAction* show = entry->addAction(QStringLiteral("查看订单"), this, [this, order] {
            BringUpMainWindow(context_);
            if (AccountRecordsPane* records = context_.panes.accountRecords) {
                records->ShowOrder(order.number);
            }
        });
        show->setEnabled(order.number.size() == 16);
        entry->addAction(QStringLiteral("再次充值"), this, [this, order] {
            BringUpMainWindow(context_);
            if (RechargePane* recharge = context_.panes.recharge) {
                recharge->RepeatOrder(order.Again());
            }
        });
        for (const EntryActions& actions : entryActions_) {
            actions(*entry, order);
        }
    }
}

void AddOrderReceiptEntries(ClientContext& context, QMenu& entry, const TrackedOrder& order) {
    if ((order.stage != TrackedOrder::Stage::Succeeded &&
         order.stage != TrackedOrder::Stage::Refunded) ||
        order.number.size() != 16) {
        return;
    }
    const QString number = order.number;
    entry.addAction(QStringLiteral("打印小票…"), &entry,
                    [&context, number] { PrintOrderReceipt(context, number); });
    entry.addAction(QStringLiteral("保存小票为PDF…"), &entry,
                    [&context, number] { SaveOrderReceiptAsPdf(context, number); });
}

}  // namespace velmora
