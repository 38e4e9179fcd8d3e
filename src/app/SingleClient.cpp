#include "app/SingleClient.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include "recharge/OrderBook.h"

namespace velmora {
namespace {

// What a later start asks, and what the running client answers once it came forward.
constexpr char kComeForward[] = "come-forward";
constexpr char kComingForward[] = "coming-forward";
constexpr qint64 kLongestLine = 64;
// Between two tries while the folder's client is starting (locked, not listening yet) or ending.
constexpr int kRetryPauseMs = 100;

int Milliseconds(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
}

}  // namespace

SingleClient::SingleClient(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), lock_(LockFileName(folder_)) {
    // The lock lasts as long as its client, hours or days: it is stale only when its process is
    // gone (or the number now belongs to another program), never by its age.
    lock_.setStaleLockTime(0);
}

SingleClient::~SingleClient() {
    // Closing the server removes its socket, so it goes before the lock: once the lock is free,
    // the next client may already be listening under the same name.
    delete server_;
    server_ = nullptr;
    lock_.unlock();
}

QString SingleClient::DefaultFolder() {
    return QFileInfo(OrderBook::DefaultFolder()).path();
}

QString SingleClient::LockFileName(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("velmora.lock"));
}

QString SingleClient::ServerName(const QString& folder) {
    const QFileInfo place(folder);
    QString path = place.canonicalFilePath();
    if (path.isEmpty()) {
        path = QDir::cleanPath(place.absoluteFilePath());
    }
    const QString name =
        QStringLiteral("velmora-") +
        QString::fromLatin1(
            QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

SingleClient::Start SingleClient::Take(std::chrono::milliseconds answerTime) {
    QDir().mkpath(folder_);
    serverName_ = ServerName(folder_);
    const QDeadlineTimer deadline(answerTime);
    for (;;) {
        if (lock_.tryLock(0)) {
            Listen();
            return Start::First;
        }
        if (lock_.error() != QLockFile::LockFailedError) {
            return Start::NoLock;
        }
        switch (AskToComeForward(std::chrono::milliseconds(Milliseconds(deadline)))) {
            case Asked::Answered:
                return Start::HandedOver;
            case Asked::NoAnswer:
                return Start::NoAnswer;
            case Asked::Nobody:
                // Its client is starting (locked, not listening yet) or ending: try again.
                break;
        }
        if (deadline.hasExpired()) {
            return Start::NoAnswer;
        }
        QThread::msleep(kRetryPauseMs);
    }
}

SingleClient::Asked SingleClient::AskToComeForward(std::chrono::milliseconds within) {
    const QDeadlineTimer deadline(within);
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(Milliseconds(deadline))) {
        return Asked::Nobody;
    }
    socket.write(QByteArray(kComeForward) + '\n');
    socket.flush();
    // A hung client's socket still takes the connection: only its answer says it is alive.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(Milliseconds(deadline))) {
            return socket.state() == QLocalSocket::ConnectedState ? Asked::NoAnswer : Asked::Nobody;
        }
    }
    return socket.readLine(kLongestLine).trimmed() == kComingForward ? Asked::Answered
                                                                     : Asked::Nobody;
}

void SingleClient::Listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a client that died: the folder is this client's now.
    QLocalServer::removeServer(serverName_);
    connect(server_, &QLocalServer::newConnection, this, &SingleClient::Answer);
    if (!server_->listen(serverName_)) {
        // This client still holds the folder; a later start will say it does not answer.
        std::fprintf(stderr, "velmora: cannot listen on %s: %s\n", qPrintable(serverName_),
                     qPrintable(server_->errorString()));
    }
}

void SingleClient::Answer() {
    while (QLocalSocket* asker = server_->nextPendingConnection()) {
        connect(asker, &QLocalSocket::disconnected, asker, &QObject::deleteLater);
        connect(asker, &QLocalSocket::readyRead, this, [this, asker] {
            if (!asker->canReadLine()) {
                if (asker->bytesAvailable() > kLongestLine) {
                    asker->abort();
                    asker->deleteLater();
                }
                return;
            }
            if (asker->readLine(kLongestLine).trimmed() == kComeForward) {
                emit comeForwardAsked();
                asker->write(QByteArray(kComingForward) + '\n');
            }
            asker->disconnectFromServer();
        });
    }
}

}  // namespace velmora
