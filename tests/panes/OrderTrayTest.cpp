// The tray's menu of today's orders: rebuilt on every change without keeping the old entries.

#include <QMenu>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "app/OrderTray.h"
#include "recharge/OrderTracker.h"
#include "shell/Session.h"

namespace velmora::testing {
namespace {

class OrderTrayTest : public ClientFixture {
protected:
    void SetUp() override {
        BuildWindows();
        FillAccount(SampleLoginFields());
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
    }

    OrderTracker& tracker() { return *panes().orders; }

    // Today's order, placed and finished as the tracker would have it.
    void PlaceFinished(const QString& kind, const QString& target, const QString& faceValue,
                       const QString& number, TrackedOrder::Stage stage,
                       const QString& extra = {}) {
        PendingOrder order;
        order.kind = kind;
        order.target = target;
        order.faceValue = faceValue;
        order.extra = extra;
        order.price = 98.5;
        tracker().Placed(order, clock.now.addSecs(-3600), number);
        tracker().book().orders().back().stage = stage;
    }

    // The entries of the tray's submenu of the order whose line holds `target`.
    static QMenu* EntryOf(OrderTray& tray, const QString& target) {
        for (QAction* entry : tray.menu()->actions()) {
            if (entry->menu() != nullptr && entry->text().contains(target)) {
                return entry->menu();
            }
        }
        return nullptr;
    }
    static QAction* ActionOf(QMenu* entry, const QString& caption) {
        for (QAction* action : entry->actions()) {
            if (action->text() == caption) {
                return action;
            }
        }
        return nullptr;
    }
};

TEST_F(OrderTrayTest, RebuildingKeepsOneSubmenuPerOrder) {
    PlaceFinished(OrderKind::Phone, QStringLiteral("13800138000"), QStringLiteral("100"),
                  QStringLiteral("2026121311000001"), TrackedOrder::Stage::Succeeded);
    PlaceFinished(OrderKind::Phone, QStringLiteral("18912345678"), QStringLiteral("50"),
                  QStringLiteral("2026121311000002"), TrackedOrder::Stage::Succeeded);
    OrderTray tray(context, tracker(), nullptr);
    // An entry whose own action changes the tracker, as a repeat's exchange may let a poll in.
    tray.AddEntryActions([&tray](QMenu& entry, const TrackedOrder&) {
        entry.addAction(QStringLiteral("改变"), &entry, [&tray] { tray.Rebuild(); });
    });
    auto settle = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    settle();
    const qsizetype children = tray.menu()->children().size();
    ASSERT_EQ(tray.menu()->findChildren<QMenu*>().size(), 2);

    for (int i = 0; i < 50; ++i) {
        tray.Rebuild();
    }
    ActionOf(EntryOf(tray, QStringLiteral("13800138000")), QStringLiteral("改变"))->trigger();
    settle();
    EXPECT_EQ(tray.menu()->children().size(), children);
    EXPECT_EQ(tray.menu()->findChildren<QMenu*>().size(), 2);
    EXPECT_EQ(tray.menu()->actions().size(), 2);
}

}  // namespace
}  // namespace velmora::testing
