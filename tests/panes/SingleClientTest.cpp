// One client per user's data: the lock of the data folder, and the handover of a later start to
// the client that holds it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>

#include "app/SingleClient.h"

namespace velmora::testing {
namespace {

using Start = SingleClient::Start;
using namespace std::chrono_literals;

// A later start's wait for an answer, short: a client that cannot answer never will.
constexpr std::chrono::milliseconds kShortWait = 300ms;

class SingleClientTest : public ::testing::Test {
protected:
    SingleClientTest() {
        if (QCoreApplication::instance() == nullptr) {
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        }
    }

    QString Folder(const QString& name = QStringLiteral("velmora")) const {
        return scratch.filePath(name);
    }

    QTemporaryDir scratch;

private:
    int argc_ = 1;
    char name_[8] = "tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

TEST_F(SingleClientTest, TheSocketIsNamedAfterTheFolderWhereverItIsReachedFrom) {
    ASSERT_TRUE(QDir().mkpath(Folder()));
    ASSERT_TRUE(QDir().mkpath(Folder(QStringLiteral("other"))));
    ASSERT_TRUE(QFile::link(Folder(), Folder(QStringLiteral("link"))));
    const QString name = SingleClient::ServerName(Folder());
    const struct {
        const char* how;
        QString folder;
        bool same;
    } cases[] = {
        {"with a trailing slash", Folder() + QStringLiteral("/"), true},
        {"through another folder", Folder(QStringLiteral("other/../velmora")), true},
        {"through a link", Folder(QStringLiteral("link")), true},
        {"another data folder", Folder(QStringLiteral("other")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        EXPECT_EQ(SingleClient::ServerName(c.folder) == name, c.same);
    }
    EXPECT_EQ(SingleClient::LockFileName(Folder()), Folder() + QStringLiteral("/velmora.lock"));
}

TEST_F(SingleClientTest, TheFirstStartHoldsTheFolderUntilItEnds) {
    {
        SingleClient first(Folder());
        ASSERT_EQ(first.Take(kShortWait), Start::First);
        EXPECT_TRUE(QFile::exists(first.lockFileName()));

        // Another data folder is another client.
        SingleClient elsewhere(Folder(QStringLiteral("elsewhere")));
        EXPECT_EQ(elsewhere.Take(kShortWait), Start::First);
    }
    EXPECT_FALSE(QFile::exists(SingleClient::LockFileName(Folder())));
    SingleClient next(Folder());
    EXPECT_EQ(next.Take(kShortWait), Start::First);
}

// The running client answers from its own event loop (here a thread of its own): the later
// start is handed over and the running one is asked to come forward, once per start.
TEST_F(SingleClientTest, ALaterStartHandsOverToTheRunningClient) {
    auto* first = new SingleClient(Folder());
    ASSERT_EQ(first->Take(kShortWait), Start::First);
    std::atomic<int> asked = 0;
    QObject::connect(
        first, &SingleClient::comeForwardAsked, first, [&asked] { ++asked; }, Qt::DirectConnection);
    QThread running;
    first->moveToThread(&running);
    running.start();

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        SingleClient later(Folder());
        EXPECT_EQ(later.Take(10s), Start::HandedOver);
        EXPECT_EQ(asked.load(), start);
    }

    QMetaObject::invokeMethod(
        first, [first] { delete first; }, Qt::BlockingQueuedConnection);
    running.quit();
    running.wait();
    SingleClient next(Folder());
    EXPECT_EQ(next.Take(kShortWait), Start::First);
}

// A client whose event loop does not run (here: this very thread, waiting) holds the folder but
// cannot answer: the later start does not become a second client, however long the lock has
// been held.
TEST_F(SingleClientTest, AClientThatDoesNotAnswerIsNotJoinedByASecond) {
    const struct {
        const char* name;
        int heldForSeconds;
    } cases[] = {{"just started", 0}, {"running for a day", 24 * 3600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SingleClient hung(Folder());
        ASSERT_EQ(hung.Take(kShortWait), Start::First);
        QFile lock(hung.lockFileName());
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-c.heldForSeconds),
                                     QFileDevice::FileModificationTime));
        lock.close();

        SingleClient later(Folder());
        EXPECT_EQ(later.Take(kShortWait), Start::NoAnswer);
        EXPECT_TRUE(QFile::exists(hung.lockFileName()));
    }
}

TEST_F(SingleClientTest, AFolderThatCannotHoldTheLockIsNoClient) {
    // A file where the folder should be: no lock file can be made in it, whoever runs the test.
    QFile file(Folder());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SingleClient start(Folder());
    EXPECT_EQ(start.Take(kShortWait), Start::NoLock);
}

}  // namespace
}  // namespace velmora::testing
