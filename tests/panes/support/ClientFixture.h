#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

#include "DelayedTransport.h"
#include "RecordingPrompter.h"
#include "ScriptedTransport.h"
#include "payment/PaidOrder.h"
#include "recharge/OrderBook.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Clock.h"
#include "shell/EventLoopTransport.h"
#include "shell/MainWindow.h"

namespace velmora::testing {

// A clock that tells the time the test sets.
class FixedClock final : public Clock {
public:
    QDateTime Now() const override { return now; }
    QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(12, 0));
};

// The client's windows on the offscreen platform, built on a scripted transport, a recording
// prompter and a fixed clock, as the program builds them at start-up.
class ClientFixture : public ::testing::Test {
protected:
    ClientFixture();
    // With `waitLikeTheProgram`, every exchange goes through the waiting wrapper the program
    // uses (answered on a worker thread while the windows wait), behind `slow`, which can make
    // a script answer late.
    explicit ClientFixture(bool waitLikeTheProgram);
    ~ClientFixture() override;

    // Builds the main window and every pane (hidden, as at start-up) and shows the main window
    // with the login pane.
    void BuildWindows();

    // Logs in as far as the account record goes: fills it from a login answer of `fields`
    // (field 1 first) and marks the account logged in; the panes are not updated.
    void FillAccount(const QStringList& fields);

    // Logs in with the sample account and shows it in every pane, the login pane hidden.
    void ShowLoggedIn();

    // An order of `kind` for `target` and `faceValue` (priced 98.50) placed at `at` as the order
    // tracker keeps it, still followed; the kept order, for a test to move it on.
    TrackedOrder& PlaceTracked(const QString& target, const QString& faceValue, const QDateTime& at,
                               const QString& number, const QString& kind = OrderKind::Phone);

    Panes& panes() { return context.panes; }

    QApplication& app;
    // The user's data folder of this test alone (the kept order lists), so that no test sees
    // another's orders.
    QTemporaryDir dataHome;
    ScriptedTransport transport;
    DelayedTransport slow{transport};
    EventLoopTransport waiting{slow};
    RecordingPrompter prompter;
    FixedClock clock;
    AccountState account;
    ClientContext context;
    std::unique_ptr<MainWindow> window;
};

// A refresh answer (16 fields) of the test's values: funds 1200, frozen 3.5, withdrawing 50,
// the given available credit, transferring 7, signed in today by hand, 30 sign-ins.
std::string SampleRefreshAnswer(const QString& user, const QString& level,
                                const QString& credit = QStringLiteral("88.8"));

// A full 36-field login answer for a demo account, field 1 first.
QStringList SampleLoginFields(const QString& level = QStringLiteral("个人专业版"));

// The main window drawn without its children at `scale`, against its whole picture drawn at that
// scale: the pixels that differ, exactly round the area the panes cover (`paneArea`, logical), and
// by more than two levels in that area (its gradient, drawn once as a column and stretched), but
// for its rounded corners.
int MainWindowPictureDifferences(QWidget& main, qreal scale, const QRect& paneArea);

}  // namespace velmora::testing
