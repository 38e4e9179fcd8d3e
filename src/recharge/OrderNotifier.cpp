#include "recharge/OrderNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

namespace velmora {
namespace {

// Whether a session bus can be reached without starting one: a bus address in the environment,
// or the user's bus socket. Without either, asking for the bus could launch a daemon.
bool SessionBusReachable() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

}  // namespace

void DesktopNotifier::Notify(const QString& summary, const QString& body) {
    if (!SessionBusReachable()) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QStringLiteral("Velmora") << quint32(0) << QStringLiteral("velmora") << summary << body
         << QStringList() << QVariantMap() << qint32(-1);
    // No reply is awaited: a missing service must never hold the client.
    bus.send(call);
}

}  // namespace velmora
