// A desktop notification service of the end-to-end runs' own: it takes the name
// org.freedesktop.Notifications on the session bus and appends each notification it is given
// to a file, one line "APP<TAB>SUMMARY<TAB>BODY<TAB>ICON<TAB>DESKTOP-ENTRY<TAB>ACTIONS" (line
// breaks of the body as "\n", the actions' keys and names joined by "|").
// Given ACTION, it acts as a user who chooses that action of the first notification offering it,
// a second after it was shown: the activation token "e2e-token" first, as newer services send
// it, then the action.
// Usage: velmora_notification_sink FILE [ACTION]; prints "ready" once it owns the name.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

}  // namespace

class NotificationSink : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    NotificationSink(const QString& path, const QString& action) : file_(path), action_(action) {}

public slots:
    uint Notify(const QString& app, uint /*replaces*/, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints,
                int /*timeout*/) {
        if (file_.open(QIODevice::Append)) {
            QString flatBody = body;
            flatBody.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
            const QString entry = hints.value(QStringLiteral("desktop-entry")).toString();
            file_.write(
                (QStringList{app, summary, flatBody, icon, entry, actions.join(QLatin1Char('|'))}
                     .join(QLatin1Char('\t')) +
                 QLatin1Char('\n'))
                    .toUtf8());
            file_.close();
        }
        const uint id = ++count_;
        // Actions come in pairs: the key, then the name shown.
        if (!acted_ && !action_.isEmpty() && actions.indexOf(action_) % 2 == 0) {
            acted_ = true;
            QTimer::singleShot(1000, this, [this, id] { Choose(id); });
        }
        return id;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("actions")}; }

private:
    void Choose(uint id) {
        QDBusMessage token =
            QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActivationToken"));
        token << id << QStringLiteral("e2e-token");
        QDBusMessage invoked =
            QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
        invoked << id << action_;
        QDBusConnection::sessionBus().send(token);
        QDBusConnection::sessionBus().send(invoked);
    }

    QFile file_;
    QString action_;
    bool acted_ = false;
    uint count_ = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: velmora_notification_sink FILE [ACTION]\n");
        return 2;
    }
    NotificationSink sink(QString::fromLocal8Bit(argv[1]),
                          argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(kPath, &sink, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "cannot take org.freedesktop.Notifications on the session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "NotificationSink.moc"
