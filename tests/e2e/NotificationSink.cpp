// A desktop notification service of the end-to-end runs' own: it takes the name
// org.freedesktop.Notifications on the session bus and appends each notification it is given
// to a file, one line "APP<TAB>SUMMARY<TAB>BODY" (line breaks of the body as "\n").
// Usage: velmora_notification_sink FILE; prints "ready" once it owns the name.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

class NotificationSink : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit NotificationSink(const QString& path) : file_(path) {}

public slots:
    uint Notify(const QString& app, uint /*replaces*/, const QString& /*icon*/,
                const QString& summary, const QString& body, const QStringList& /*actions*/,
                const QVariantMap& /*hints*/, int /*timeout*/) {
        if (file_.open(QIODevice::Append)) {
            QString flatBody = body;
            flatBody.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
            file_.write((app + QLatin1Char('\t') + summary + QLatin1Char('\t') + flatBody +
                         QLatin1Char('\n'))
                            .toUtf8());
            file_.close();
        }
        return ++count_;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }

private:
    QFile file_;
    uint count_ = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_notification_sink FILE\n");
        return 2;
    }
    NotificationSink sink(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &sink,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "cannot take org.freedesktop.Notifications on the session bus\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "NotificationSink.moc"
