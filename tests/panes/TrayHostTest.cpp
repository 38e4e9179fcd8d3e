// The tray icon on a desktop whose tray comes after the program, goes and comes back: a
// StatusNotifierItem watcher on the session bus, or an X system tray manager. These need Qt's X
// platform and a session bus of their own (on-x-display.sh), and a process each: Qt keeps its
// first look for a D-Bus tray. Elsewhere they are skipped.

#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "app/ApplicationIcon.h"
#include "app/OrderTray.h"
#include "recharge/OrderTracker.h"
#include "shell/Session.h"

namespace velmora::testing {
namespace {

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// A StatusNotifierItem watcher with its host registered, as a panel brings one: counts the items
// that register with it. It answers from a thread of its own, since Qt asks it while it waits.
class FakeWatcher final : public QDBusVirtualObject {
public:
    std::atomic<int> registrations{0};

    QString introspect(const QString&) const override {
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/>"
            "</method><method name=\"RegisterStatusNotifierHost\">"
            "<arg type=\"s\" direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "</interface>");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
            member == QLatin1String("Get")) {
            const QString name = message.arguments().value(1).toString();
            QVariant value;
            if (name == QLatin1String("IsStatusNotifierHostRegistered")) {
                value = true;
            } else if (name == QLatin1String("ProtocolVersion")) {
                value = 0;
            } else {
                value = QStringList();
            }
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (member == QLatin1String("RegisterStatusNotifierItem")) {
            ++registrations;
            connection.send(message.createReply());
            return true;
        }
        if (member == QLatin1String("RegisterStatusNotifierHost")) {
            connection.send(message.createReply());
            return true;
        }
        return false;
    }
};

// A system tray manager on the X display: owns the tray selection, announces itself as X tray
// managers do (MANAGER to the root window) and counts the icons that ask to dock.
class FakeXTray {
public:
    FakeXTray() {
        x_ = xcb_connect(nullptr, &screenNumber_);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x_));
        for (int i = 0; i < screenNumber_; ++i) {
            xcb_screen_next(&screens);
        }
        root_ = screens.data->root;
        selection_ = Atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber_));
        opcode_ = Atom("_NET_SYSTEM_TRAY_OPCODE");
        manager_ = Atom("MANAGER");
    }
    ~FakeXTray() { xcb_disconnect(x_); }

    void Appear() {
        window_ = xcb_generate_id(x_);
        xcb_create_window(x_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(x_, window_, selection_, XCB_CURRENT_TIME);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = root_;
        event.type = manager_;
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = selection_;
        event.data.data32[2] = window_;
        xcb_send_event(x_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(x_);
    }
    // The panel ends: its window, the selection's owner, goes.
    void Go() {
        xcb_destroy_window(x_, window_);
        xcb_flush(x_);
    }
    // Dock requests received so far.
    int Docked() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == opcode_ && message->data.data32[1] == 0) {
                    ++docked_;
                }
            }
            std::free(event);
        }
        return docked_;
    }

private:
    xcb_atom_t Atom(const QByteArray& name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, name.size(), name.constData()),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : XCB_NONE;
    }

    xcb_connection_t* x_ = nullptr;
    int screenNumber_ = 0;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    xcb_atom_t opcode_ = XCB_NONE;
    xcb_atom_t manager_ = XCB_NONE;
    int docked_ = 0;
};

class TrayHostTest : public ClientFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb") ||
            qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            GTEST_SKIP() << "needs Qt's X platform and a session bus (tests/panes/on-x-display.sh)";
        }
        InstallApplicationIcon();
        BuildWindows();
        ShowLoggedIn();
        PlaceTracked(QStringLiteral("13800138000"), QStringLiteral("100"), clock.now.addSecs(-3600),
                     QStringLiteral("2026121311000001"))
            .stage = TrackedOrder::Stage::Succeeded;
        PlaceTracked(QStringLiteral("18912345678"), QStringLiteral("50"), clock.now.addSecs(-60),
                     {});
    }

    // With VELMORA_SHOTS naming a folder: the tray's menu popped up, an order's entries open.
    void ShootMenu(OrderTray& tray) {
        const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
        if (folder.isEmpty()) {
            return;
        }
        QMenu* menu = tray.menu();
        menu->popup(QPoint(420, 200));
        QTest::qWait(300);
        menu->setActiveAction(menu->actions().at(3));
        QTest::keyClick(menu, Qt::Key_Right);
        QTest::qWait(500);
        QGuiApplication::primaryScreen()
            ->grabWindow(0, 380, 170, 700, 260)
            .save(QDir(folder).filePath(QStringLiteral("tray-menu.png")));
        tray.icon().pixmap(22, 22).scaled(88, 88).save(
            QDir(folder).filePath(QStringLiteral("tray-icon-22px-x4.png")));
        menu->hide();
    }
};

TEST_F(TrayHostTest, AStatusNotifierWatcherAppearingLaterGetsTheIcon) {
    OrderTray tray(context, *panes().orders, nullptr);
    QTest::qWait(500);
    EXPECT_EQ(tray.trayIcon(), nullptr);

    FakeWatcher watcher;
    QThread answering;
    answering.start();
    watcher.moveToThread(&answering);
    QDBusConnection panel =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("panel"));
    ASSERT_TRUE(panel.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), &watcher));
    ASSERT_TRUE(panel.registerService(kWatcher));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.registrations.load() == 1; }, 10000));
    ASSERT_NE(tray.trayIcon(), nullptr);
    EXPECT_TRUE(tray.trayIcon()->isVisible());
    EXPECT_EQ(tray.trayIcon()->toolTip(), QStringLiteral("Velmora"));
    EXPECT_EQ(tray.trayIcon()->contextMenu(), tray.menu());

    // The panel restarts: its new watcher is told of the icon again.
    ASSERT_TRUE(panel.unregisterService(kWatcher));
    QTest::qWait(300);
    ASSERT_TRUE(panel.registerService(kWatcher));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.registrations.load() == 2; }, 10000));

    panel.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
    QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
    answering.quit();
    answering.wait();
}

TEST_F(TrayHostTest, AnXTrayAppearingLaterGetsTheIconAgainAfterARestart) {
    FakeXTray xTray;
    OrderTray tray(context, *panes().orders, nullptr);
    tray.AddEntryActions([this](QMenu& entry, const TrackedOrder& order) {
        AddOrderReceiptEntries(context, entry, order);
    });
    QTest::qWait(500);
    EXPECT_EQ(tray.trayIcon(), nullptr);

    xTray.Appear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return xTray.Docked() == 1; }, 10000));
    ASSERT_NE(tray.trayIcon(), nullptr);
    EXPECT_TRUE(tray.trayIcon()->isVisible());
    ShootMenu(tray);

    xTray.Go();
    QTest::qWait(500);
    xTray.Appear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return xTray.Docked() == 2; }, 10000));
}

}  // namespace
}  // namespace velmora::testing
