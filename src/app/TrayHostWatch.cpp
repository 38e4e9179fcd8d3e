/*
 * Watches for a tray in two ways and reports the first sighting through Seen. On the session bus,
 * AskStatusNotifierHost reads the watcher's IsStatusNotifierHostRegistered property. It does this
 * once in Start, again when the watcher service registers, and again on the
 * StatusNotifierHostRegistered signal. On X, XTrayOwned checks whether the screen's tray selection
 * has an owner, once in Start and then on each tick of xPoll_. Seen sets seen_, stops the poll and
 * emits traySeen; after that, AskStatusNotifierHost returns at once.
 */
#include "app/TrayHostWatch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "recharge/OrderNotifier.h"

namespace velmora {
namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

// The X connection Qt's X platform uses; null on any other platform.
xcb_connection_t* XConnection() {
    // On other platforms, Wayland among them, there is no X connection, so the X check answers
    // false and Start never starts the poll.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

// Only the interval is set here; Start starts the timer, and only when there is an X connection.
TrayHostWatch::TrayHostWatch(QObject* parent, int xPollMs) : QObject(parent) {
    xPoll_.setInterval(xPollMs);
    connect(&xPoll_, &QTimer::timeout, this, [this] {
        if (XTrayOwned()) {
            Seen();
        }
    });
}

void TrayHostWatch::Start() {
    if (SessionBusReachable()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            // Reports a watcher service that appears after the start, for example one that starts
            // late.
            watcher_ = new QDBusServiceWatcher(kWatcherService, bus,
                                               QDBusServiceWatcher::WatchForRegistration, this);
            connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this,
                    &TrayHostWatch::AskStatusNotifierHost);
            // A watcher may come first and its host (the panel) register with it later.
            bus.connect(kWatcherService, kWatcherPath, kWatcherService,
                        QStringLiteral("StatusNotifierHostRegistered"), this,
                        SLOT(AskStatusNotifierHost()));
            // Asks at once for the case where the watcher and its host are already there.
            AskStatusNotifierHost();
        }
    }
    if (XConnection() != nullptr) {
        // A tray already owned at the start ends the X side without polling.
        if (XTrayOwned()) {
            Seen();
            return;
        }
        xPoll_.start();
    }
}

void TrayHostWatch::AskStatusNotifierHost() {
    if (seen_) {
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    // The arguments of Properties.Get are the interface name and the property name; the watcher's
    // interface has the same name as its service.
    ask << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    // Asking must never start a watcher the desktop did not start.
    ask.setAutoStartService(false);
    auto* answer = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(ask), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<QDBusVariant> reply = *call;
                call->deleteLater();
                // An error reply, such as no watcher on the bus, or a false answer leaves seen_
                // unset, so the next registration or signal asks again.
                if (reply.isValid() && reply.value().variant().toBool()) {
                    Seen();
                }
            });
}

bool TrayHostWatch::XTrayOwned() {
    xcb_connection_t* x = XConnection();
    if (x == nullptr) {
        return false;
    }
    // The atom is looked up on the first call and kept; 0 means it is not known yet.
    if (xSelection_ == 0) {
        // The screen Qt uses, as DISPLAY names it (":0.1" is screen 1).
        int screen = 0;
        char* host = nullptr;
        int display = 0;
        // With a null name this reads DISPLAY; for example ":0.1" gives screen 1 and the name
        // "_NET_SYSTEM_TRAY_S1". If parsing fails, screen stays 0.
        if (xcb_parse_display(nullptr, &host, &display, &screen) != 0) {
            std::free(host);
        }
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
        // only_if_exists is 0, so the atom is created if the server has none; xcb replies are
        // malloc'd, hence std::free.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, name.size(), name.constData()), nullptr),
            &std::free);
        // A failed lookup leaves xSelection_ at 0, so the next call tries again.
        if (!atom) {
            return false;
        }
        xSelection_ = atom->atom;
    }
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, xSelection_), nullptr),
        &std::free);
    // An owner of XCB_NONE means no tray manager holds the selection right now.
    return owner && owner->owner != XCB_NONE;
}

void TrayHostWatch::Seen() {
    if (seen_) {
        return;
    }
    // seen_ is set before emitting, so a slot on traySeen that leads back here cannot cause a
    // second emit.
    seen_ = true;
    xPoll_.stop();
    emit traySeen();
}

}  // namespace velmora
