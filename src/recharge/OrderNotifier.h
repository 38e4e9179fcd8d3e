#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace velmora {

// Where the client tells the user, outside its windows, that an order has finished.
class OrderNotifier {
public:
    virtual ~OrderNotifier() = default;
    // `orderNumber`: the order the notice is about, when it is one order whose number is known
    // (empty otherwise); such a notice may offer to show that order.
    virtual void Notify(const QString& summary, const QString& body,
                        const QString& orderNumber) = 0;
};

// Whether a session bus can be reached without starting one: a bus address in the environment,
// or the user's bus socket. Without either, asking for the bus could launch a daemon.
bool SessionBusReachable();

// The desktop's notification service (org.freedesktop.Notifications) on the session bus:
// "Velmora" as the application, its desktop entry ("velmora") and icon named, so that the
// desktop shows and groups the notices as the program's. A notice about one order offers
// "查看订单" (as its default action too: a click on the notice); choosing it calls `showOrder` with
// the order's number and the activation token the service sent with it (empty without one), once
// the service tells which notice it was. Nothing ever waits for the bus: the notice is sent with
// an asynchronous call whose reply (the notice's id) is taken when it comes. Without a session
// bus or a notification service nothing is shown and nothing else happens.
class DesktopNotifier final : public QObject, public OrderNotifier {
    Q_OBJECT
public:
    using ShowOrder =
        std::function<void(const QString& orderNumber, const QByteArray& activationToken)>;

    // On the session bus, reached at the first notice (only when it can be reached).
    explicit DesktopNotifier(ShowOrder showOrder = {});
    // On `bus` (tests: a bus of their own).
    DesktopNotifier(const QDBusConnection& bus, ShowOrder showOrder);

    void Notify(const QString& summary, const QString& body, const QString& orderNumber) override;

    // The notices shown that offer an order and are not closed yet.
    std::size_t openNotices() const { return notices_.size(); }

    // The key of "查看订单" among a notice's actions.
    static inline const QString ViewAction = QStringLiteral("view");

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnActivationToken(uint id, const QString& token);
    void OnNotificationClosed(uint id, uint reason);

private:
    // The bus, connected to the service's signals the first time; none without one.
    std::optional<QDBusConnection> Bus();

    struct Notice {
        QString orderNumber;
        QByteArray activationToken;
    };

    std::optional<QDBusConnection> bus_;
    bool lookedForBus_ = false;
    bool listening_ = false;
    ShowOrder showOrder_;
    // By the id the service gave each notice; ids grow, so the oldest come first.
    std::map<uint, Notice> notices_;
};

}  // namespace velmora
