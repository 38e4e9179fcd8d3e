#pragma once

#include <QString>

namespace velmora {

// Where the client tells the user, outside its windows, that an order has finished.
class OrderNotifier {
public:
    virtual ~OrderNotifier() = default;
    virtual void Notify(const QString& summary, const QString& body) = 0;
};

// The desktop's notification service on the session bus ("Velmora" as the application). The
// call is sent without waiting for its reply; without a session bus or a notification service
// nothing is shown and nothing else happens.
class DesktopNotifier final : public OrderNotifier {
public:
    void Notify(const QString& summary, const QString& body) override;
};

}  // namespace velmora
