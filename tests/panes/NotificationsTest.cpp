// Desktop notices as a notification service gets them (the program's desktop entry and icon,
// "查看订单" on a notice about one order), and a notice's action bringing the main window up on
// that order. On a D-Bus daemon of the test's own, with a notification service of its own.

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>

#include <mutex>
#include <vector>

#include "ClientFixture.h"
#include "PrivateBus.h"
#include "account/LoginPane.h"
#include "app/OrderEntries.h"
#include "recharge/OrderNotifier.h"
#include "recharge/OrderTracker.h"
#include "records/AccountRecordsPane.h"
#include "shell/Session.h"
#include "ui/InputHold.h"

namespace velmora::testing {
namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kOrder = QStringLiteral("2026121311000001");

// A notification service: keeps each notice and answers its id, as a desktop's would.
class FakeNotifications final : public QDBusVirtualObject {
public:
    struct Notice {
        uint id;
        QString app;
        QString icon;
        QString summary;
        QStringList actions;
        QVariantMap hints;
    };

    std::vector<Notice> notices() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return notices_;
    }

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.Notifications\"><method name=\"Notify\">"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"u\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"as\" direction=\"in\"/>"
            "<arg type=\"a{sv}\" direction=\"in\"/><arg type=\"i\" direction=\"in\"/>"
            "<arg type=\"u\" direction=\"out\"/></method></interface>");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != kInterface || message.member() != QLatin1String("Notify")) {
            return false;
        }
        const QList<QVariant> a = message.arguments();
        Notice notice{0,
                      a.value(0).toString(),
                      a.value(2).toString(),
                      a.value(3).toString(),
                      a.value(5).toStringList(),
                      qdbus_cast<QVariantMap>(a.value(6))};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            notice.id = ++lastId_;
            notices_.push_back(notice);
        }
        connection.send(message.createReply(QVariant::fromValue(notice.id)));
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Notice> notices_;
    uint lastId_ = 40;
};

class NotificationsTest : public ClientFixture {
protected:
    void SetUp() override {
        if (!bus.ok()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        service = bus.Connect(QStringLiteral("notification-service"));
        ASSERT_TRUE(service.registerVirtualObject(kPath, &fake));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
        BuildWindows();
        ShowLoggedIn();
        PlaceTracked(QStringLiteral("13800138000"), QStringLiteral("100"), clock.now.addSecs(-60),
                     kOrder);
        transport.setAnswer("chaxun.php", "没有找到记录");
    }

    // What the service's user does: the token first, as newer services send it, then the action.
    void Choose(uint id, const QString& action, const QString& token) {
        if (!token.isEmpty()) {
            QDBusMessage activation =
                QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActivationToken"));
            activation << id << token;
            service.send(activation);
        }
        QDBusMessage invoked =
            QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
        invoked << id << action;
        service.send(invoked);
    }
    void Close(uint id) {
        QDBusMessage closed =
            QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("NotificationClosed"));
        closed << id << 2u;
        service.send(closed);
    }
    // Notices sent so far, once the service has answered every one.
    std::vector<FakeNotifications::Notice> Sent(std::size_t count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return fake.notices().size() >= count; }, 5000));
        std::vector<FakeNotifications::Notice> notices = fake.notices();
        EXPECT_EQ(notices.size(), count);
        notices.resize(count);
        return notices;
    }
    // Lets the bus carry what is under way (a signal, a reply).
    static void Settle() { QTest::qWait(200); }

    PrivateBus bus;
    FakeNotifications fake;
    QDBusConnection service{QString()};
    struct Shown {
        QString number;
        QByteArray token;
    };
    std::vector<Shown> shown;
    DesktopNotifier::ShowOrder show = [this](const QString& number, const QByteArray& token) {
        shown.push_back({number, token});
        ShowNotifiedOrder(context, number, token);
    };
};

TEST_F(NotificationsTest, ANoticeNamesTheProgramAndOffersItsOrder) {
    DesktopNotifier notifier(bus.Connect(QStringLiteral("client")), show);
    notifier.Notify(QStringLiteral("充值成功"), QStringLiteral("话费充值 13800138000 面值100"),
                    kOrder);
    notifier.Notify(QStringLiteral("已停止跟踪订单"), QStringLiteral("请重新登录"), {});
    const auto notices = Sent(2);
    for (const auto& notice : notices) {
        SCOPED_TRACE(notice.summary.toStdString());
        EXPECT_EQ(notice.app, QStringLiteral("Velmora"));
        EXPECT_EQ(notice.icon, QStringLiteral("velmora"));
        EXPECT_EQ(notice.hints.value(QStringLiteral("desktop-entry")).toString(),
                  QStringLiteral("velmora"));
    }
    EXPECT_EQ(notices[0].actions, (QStringList{"default", "查看订单", "view", "查看订单"}));
    EXPECT_TRUE(notices[1].actions.isEmpty());
    Settle();
    EXPECT_EQ(notifier.openNotices(), 1u);
    // Without a way to show an order, no notice offers one.
    DesktopNotifier plain(bus.Connect(QStringLiteral("plain")), {});
    plain.Notify(QStringLiteral("充值成功"), QStringLiteral("话费充值"), kOrder);
    EXPECT_TRUE(Sent(3)[2].actions.isEmpty());
}

// "查看订单" (or a click on the notice) brings the window up on the order, as the tray's entry
// does; the desktop's activation token goes with it. A closed notice is forgotten.
TEST_F(NotificationsTest, ItsActionShowsTheOrderInTheRecords) {
    DesktopNotifier notifier(bus.Connect(QStringLiteral("client")), show);
    const struct {
        const char* name;
        QString action;
        QString token;
    } cases[] = {
        {"the button, with a token", QStringLiteral("view"), QStringLiteral("token-7")},
        {"a click on the notice", QStringLiteral("default"), {}},
    };
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        window->showMinimized();
        SelectNavigation(context, NavPane::Centre);
        notifier.Notify(QStringLiteral("充值成功"), QStringLiteral("话费充值"), kOrder);
        const uint id = Sent(++sent).back().id;
        Settle();
        const std::size_t asked = transport.count("chaxun.php");
        Choose(id, c.action, c.token);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1u; }, 5000));
        EXPECT_EQ(shown[0].number, kOrder);
        EXPECT_EQ(shown[0].token, c.token.toUtf8());
        // Off Wayland the token means nothing, and it is never left for a program started later.
        EXPECT_TRUE(qEnvironmentVariableIsEmpty("XDG_ACTIVATION_TOKEN"));
        EXPECT_FALSE(window->isMinimized());
        EXPECT_TRUE(panes().accountRecords->isVisible());
        ASSERT_EQ(transport.count("chaxun.php"), asked + 1);
        const std::vector<std::string> fields = transport.exchangesWith("chaxun.php").back().fields;
        EXPECT_EQ(fields[3], "指定订单号");
        EXPECT_EQ(fields[7], kOrder.toStdString());

        Close(id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return notifier.openNotices() == 0u; }, 5000));
        Choose(id, c.action, {});
        Settle();
        EXPECT_EQ(shown.size(), 1u);
    }
}

TEST_F(NotificationsTest, AnActionDuringAnExchangeShowsTheOrderAfterIt) {
    DesktopNotifier notifier(bus.Connect(QStringLiteral("client")), show);
    notifier.Notify(QStringLiteral("充值成功"), QStringLiteral("话费充值"), kOrder);
    const uint id = Sent(1).back().id;
    Settle();
    {
        InputHold exchange;
        Choose(id, QStringLiteral("view"), {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1u; }, 5000));
        Settle();
        EXPECT_EQ(transport.count("chaxun.php"), 0u);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return transport.count("chaxun.php") == 1u; }, 5000));
}

// A notice may outlive its account's login: for another account the window comes up, and no
// order of the first account is looked up.
TEST_F(NotificationsTest, AnotherAccountsOrderIsNotLookedUp) {
    DesktopNotifier notifier(bus.Connect(QStringLiteral("client")), show);
    const QString other = QStringLiteral("2026121311000099");
    notifier.Notify(QStringLiteral("充值成功"), QStringLiteral("话费充值"), other);
    Choose(Sent(1).back().id, QStringLiteral("view"), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1u; }, 5000));
    Settle();
    EXPECT_EQ(transport.count("chaxun.php"), 0u);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace velmora::testing
