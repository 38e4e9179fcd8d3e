/*
 * Sends desktop notices through the freedesktop notification service on D-Bus and turns a click on
 * a notice back into a call of `showOrder_` with the order's number. The bus is looked for once,
 * at the first notice, and the service's three signals are subscribed to once. A notice offering
 * an order is sent asynchronously and remembered under the id its reply carries; any other notice
 * is sent without waiting. Each signal then finds its notice by id: ActivationToken stores a
 * token, ActionInvoked passes number and token on, and NotificationClosed forgets the notice.
 */
#include "recharge/OrderNotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace velmora {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");
// The desktop entry's name without ".desktop" (packaging/velmora.desktop), and the icon the
// package installs in the icon theme under that name.
const QString kDesktopEntry = QStringLiteral("velmora");
// A service that never says a notice closed must not make the list grow for ever.
constexpr std::size_t kNoticesKept = 64;

}  // namespace

bool SessionBusReachable() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        return true;
    }
    // An empty runtime variable counts as no socket, rather than a "bus" path relative to the
    // working directory.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(QStringLiteral("bus")));
}

DesktopNotifier::DesktopNotifier(ShowOrder showOrder) : showOrder_(std::move(showOrder)) {}

DesktopNotifier::DesktopNotifier(const QDBusConnection& bus, ShowOrder showOrder)
    : bus_(bus), lookedForBus_(true), showOrder_(std::move(showOrder)) {}

std::optional<QDBusConnection> DesktopNotifier::Bus() {
    // The reachability check runs only once: a bus not found then stays absent for this notifier's
    // life. A found bus that has disconnected gives none, and its connection state is checked
    // again at each call.
    if (!lookedForBus_) {
        lookedForBus_ = true;
        if (SessionBusReachable()) {
            bus_ = QDBusConnection::sessionBus();
        }
    }
    if (!bus_ || !bus_->isConnected()) {
        return std::nullopt;
    }
    // Signals matter only when notices can offer an order, which needs `showOrder_`; `listening_`
    // keeps the subscription to one.
    if (!listening_ && showOrder_) {
        listening_ = true;
        // The signals of whoever holds the service's name now (the bus follows its owner).
        bus_->connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                      SLOT(OnActionInvoked(uint, QString)));
        bus_->connect(kService, kPath, kInterface, QStringLiteral("ActivationToken"), this,
                      SLOT(OnActivationToken(uint, QString)));
        bus_->connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                      SLOT(OnNotificationClosed(uint, uint)));
    }
    return bus_;
}

void DesktopNotifier::Notify(const QString& summary, const QString& body,
                             const QString& orderNumber) {
    std::optional<QDBusConnection> bus = Bus();
    if (!bus) {
        return;
    }
    const bool offersOrder = !orderNumber.isEmpty() && showOrder_;
    QStringList actions;
    if (offersOrder) {
        const QString view = QStringLiteral("查看订单");
        // Actions come in key/label pairs: the default action (a click on the notice) and "view"
        // share one label.
        actions = {kDefaultAction, view, ViewAction, view};
    }
    const QVariantMap hints{{QStringLiteral("desktop-entry"), kDesktopEntry}};
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The Notify arguments follow the specification: application name, 0 to replace no earlier
    // notice, icon, summary, body, actions, hints, and -1 for the server's default expiry.
    call << QStringLiteral("Velmora") << quint32(0) << kDesktopEntry << summary << body << actions
         << hints << qint32(-1);
    if (!offersOrder) {
        // Nothing will ever name this notice, so its id is not needed.
        bus->send(call);
        return;
    }
    // The reply is the notice's id, which its action names later; it is taken when it comes.
    auto* watcher = new QDBusPendingCallWatcher(bus->asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, orderNumber](QDBusPendingCallWatcher* finished) {
                const QDBusPendingReply<uint> reply = *finished;
                finished->deleteLater();
                if (!reply.isValid()) {
                    return;
                }
                // With 64 notices kept, the smallest id (the oldest, as ids grow) is dropped
                // first, so the map holds at most 64.
                if (notices_.size() >= kNoticesKept) {
                    notices_.erase(notices_.begin());
                }
                // The token starts empty; an ActivationToken for an id not yet stored here is
                // ignored.
                notices_[reply.value()] = {orderNumber, {}};
            });
}

void DesktopNotifier::OnActivationToken(uint id, const QString& token) {
    // Ids are filtered against `notices_`, because the subscription receives the service's signals
    // for notices of every program.
    const auto notice = notices_.find(id);
    if (notice != notices_.end()) {
        notice->second.activationToken = token.toUtf8();
    }
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    const auto notice = notices_.find(id);
    // A click on the notice and the "查看订单" button act alike; other actions are ignored.
    if (notice == notices_.end() || (action != ViewAction && action != kDefaultAction)) {
        return;
    }
    const QString number = notice->second.orderNumber;
    // A token lets one window come forward once.
    const QByteArray token = std::exchange(notice->second.activationToken, {});
    if (showOrder_) {
        showOrder_(number, token);
    }
}

void DesktopNotifier::OnNotificationClosed(uint id, uint /*reason*/) {
    // The close reason does not matter: a closed notice can no longer be clicked.
    notices_.erase(id);
}

}  // namespace velmora
