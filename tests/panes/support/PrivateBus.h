#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace velmora::testing {

// A D-Bus daemon of the test's own (a session bus configuration), ended with the object; its
// connections are named after the test. Not ok() where dbus-daemon is missing.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool ok() const { return !address_.isEmpty(); }
    // A connection of its own, `name` telling it from the test's others.
    QDBusConnection Connect(const QString& name);

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

}  // namespace velmora::testing
