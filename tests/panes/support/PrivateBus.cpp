/*
 * Starts a dbus-daemon of its own and keeps the bus address it prints. Connect opens named
 * connections to that address and remembers each name. The destructor drops those connections
 * before it kills the daemon.
 */
#include "PrivateBus.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace velmora::testing {

PrivateBus::PrivateBus() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // If no dbus-daemon is found, or if none has started within five seconds, the address stays
    // empty and ok() is false.
    if (program.isEmpty()) {
        return;
    }
    daemon_.setProgram(program);
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--print-address=1")});
    daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    daemon_.start();
    if (!daemon_.waitForStarted(5000)) {
        return;
    }
    // Waits up to ten seconds, in 100 ms steps, for the first whole line, which --print-address=1
    // writes to standard output.
    const QDeadlineTimer deadline(10000);
    while (!daemon_.canReadLine() && !deadline.hasExpired()) {
        daemon_.waitForReadyRead(100);
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : names_) {
        QDBusConnection::disconnectFromBus(name);
    }
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

QDBusConnection PrivateBus::Connect(const QString& name) {
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
}

}  // namespace velmora::testing
