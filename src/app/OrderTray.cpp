#include "app/OrderTray.h"

#include <QSystemTrayIcon>

#include "app/ApplicationIcon.h"
#include "app/ClientWindows.h"
#include "app/TrayHostWatch.h"
#include "recharge/OrderTracker.h"
#include "shell/ClientContext.h"
#include "shell/MainWindow.h"

namespace velmora {

OrderTray::OrderTray(ClientContext& context, OrderTracker& tracker, QObject* parent)
    : QObject(parent), context_(context), tracker_(tracker) {
    connect(&tracker_, &OrderTracker::changed, this, &OrderTray::Rebuild);
    Rebuild();
    watch_ = new TrayHostWatch(this);
    connect(watch_, &TrayHostWatch::traySeen, this, &OrderTray::ShowIcon);
    watch_->Start();
}

// The icon goes first: it shows the menu, which is a member.
OrderTray::~OrderTray() {
    delete icon_;
}

void OrderTray::AddEntryActions(EntryActions actions) {
    entryActions_.push_back(std::move(actions));
    Rebuild();
}

QIcon OrderTray::icon() const {
    return ApplicationIcon();
}

void OrderTray::ShowIcon() {
    if (icon_ != nullptr) {
        return;
    }
    icon_ = new QSystemTrayIcon(icon(), this);
    icon_->setToolTip(QStringLiteral("Velmora"));
    icon_->setContextMenu(&menu_);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick) {
                    BringUpMainWindow(context_);
                }
            });
    icon_->show();
    // From here Qt follows the tray itself.
    watch_->deleteLater();
    watch_ = nullptr;
}

QString OrderTray::EntryText(const TrackedOrder& order) {
    return QStringLiteral("%1  %2 %3 %4  %5")
        .arg(order.submittedAt.toString(QStringLiteral("HH:mm")), order.kind, order.target,
             order.faceValue, OrderStatusText(order));
}

void OrderTray::Rebuild() {
    // Asked first: taking up the account's book tells of a change, which rebuilds the menu at once.
    const std::vector<TrackedOrder> orders = tracker_.TodaysOrders();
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
    menu_.addAction(QStringLiteral("打开Velmora"), this, [this] { BringUpMainWindow(context_); });
    menu_.addSeparator();
    if (orders.empty()) {
        menu_.addAction(QStringLiteral("今天没有充值订单"))->setEnabled(false);
    }
    for (const TrackedOrder& order : orders) {
        QMenu* entry = menu_.addMenu(EntryText(order));
        entries_.emplace_back(entry);
        AddOrderEntries(context_, *entry, order, entryActions_);
    }
    menu_.addSeparator();
    // The way the program ends when its main window is closed (`MainWindow::closeEvent`).
    menu_.addAction(QStringLiteral("退出"), this, [this] {
        if (MainWindow* window = context_.panes.mainWindow) {
            window->close();
        }
    });
}

}  // namespace velmora
