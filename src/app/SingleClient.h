#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;

namespace velmora {

// One client per user's data. The order books are written by one client only: the client that
// starts first on a data folder holds a lock file in it for as long as it runs and listens on a
// local socket named after the folder. A later start on the same folder finds the lock taken,
// asks that client to come forward and ends. A lock whose client is gone (killed, crashed) is
// taken over; a different data folder is a different client.
class SingleClient : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,       // this start holds the folder: it is the client
        HandedOver,  // the client holding the folder answered, and comes forward
        NoAnswer,    // the folder is held, but its client did not answer in time (hung)
        NoLock,      // the lock file cannot be made in the folder
    };

    // How long a later start waits for the running client's answer before telling the user.
    static constexpr std::chrono::milliseconds AnswerTime{10000};

    // The folder is made when missing.
    explicit SingleClient(QString folder, QObject* parent = nullptr);
    // Stops listening first, then gives the lock up.
    ~SingleClient() override;

    // Takes the folder, or hands over to the client that holds it.
    Start Take(std::chrono::milliseconds answerTime = AnswerTime);

    const QString& folder() const { return folder_; }
    QString lockFileName() const { return LockFileName(folder_); }
    // Why the lock file could not be made (after `Start::NoLock`).
    QLockFile::LockError lockError() const { return lock_.error(); }

    // The client's own data folder: "velmora" under the XDG data home, which holds the order
    // books (`OrderBook::DefaultFolder()`).
    static QString DefaultFolder();
    static QString LockFileName(const QString& folder);
    // The local socket of a folder's client: named after the folder's real path, in the user's
    // runtime folder.
    static QString ServerName(const QString& folder);

signals:
    // A later start on the same folder asked this client to come forward.
    void comeForwardAsked();

private:
    enum class Asked { Answered, NoAnswer, Nobody };
    Asked AskToComeForward(std::chrono::milliseconds within);
    void Listen();
    void Answer();

    QString folder_;
    QString serverName_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace velmora
