// One exchange at a time: while an answer is awaited, what the user does to the windows starts
// nothing, and answers are applied in the order they were asked for.
#include <QtTest/qtestspontaneevent.h>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "centre/FundsOverviewPane.h"
#include "centre/PersonalCentrePane.h"
#include "rewards/AutoSignInDialog.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/InputHold.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

using Log = std::vector<std::string>;

class OneExchangeTest : public ClientFixture {
protected:
    OneExchangeTest() : ClientFixture(true) {}

    void LogIn(const QString& level = Level::EnterpriseStandard) {
        BuildWindows();
        FillAccount(SampleLoginFields(level));
        account.SignedInToday = false;
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
        SelectNavigation(context, NavPane::Centre);
    }

    PersonalCentrePane& centre() { return *panes().personalCentre; }

    // Runs `during` once the exchange that `start` begins is under way (50 ms in, the answer
    // being 300 ms late), noting whether input was held then.
    void DuringTheWait(const std::function<void()>& start, const std::function<void()>& during) {
        QTimer::singleShot(50, [this, during] {
            heldDuringTheWait = InputHold::IsHeld();
            during();
        });
        start();
        // Whatever the wait kept is delivered in a later pass of the loop.
        QTest::qWait(50);
    }

    static std::string RefreshAnswer(const QString& credit) {
        return SampleRefreshAnswer(QStringLiteral("demo02"), Level::EnterpriseStandard, credit);
    }

    QString CreditShown() { return panes().fundsOverview->availableCreditLabel()->text(); }

    bool heldDuringTheWait = false;
};

TEST_F(OneExchangeTest, AClickOnRefreshDuringTheSignInStartsNothing) {
    LogIn();
    transport.answer("qiandao.php",
                     "签到成功#<>#330.25#<>#0.50#<>#信用账户#<>#2026-12-13 10:00:01");
    transport.answer("shuaxin.php", RefreshAnswer(QStringLiteral("400.75")));
    slow.delay("qiandao.php", 300);

    DuringTheWait([this] { QTest::mouseClick(centre().signInButton(), Qt::LeftButton); },
                  [this] {
                      QTest::mouseClick(centre().refreshButton(), Qt::LeftButton);
                      QTest::mouseDClick(centre().refreshButton(), Qt::LeftButton);
                      centre().refreshButton()->activate();  // a screen reader's press
                  });

    EXPECT_TRUE(heldDuringTheWait);
    EXPECT_EQ(slow.log(), (Log{"start qiandao.php", "end qiandao.php"}));
    EXPECT_EQ(account.AvailableCredit, 330.25_yuan);
    EXPECT_EQ(CreditShown(), QStringLiteral("330.25"));
    EXPECT_FALSE(InputHold::IsHeld());

    // Afterwards the refresh works, and its newer answer is what the pane shows.
    QTest::mouseClick(centre().refreshButton(), Qt::LeftButton);
    EXPECT_EQ(slow.log(), (Log{"start qiandao.php", "end qiandao.php", "start shuaxin.php",
                               "end shuaxin.php"}));
    EXPECT_EQ(account.AvailableCredit, 400.75_yuan);
    EXPECT_EQ(CreditShown(), QStringLiteral("400.75"));
}

// The client's shortcuts pressed during the wait choose no pane and start no listing, then or
// afterwards; once the answer is in they work again.
TEST_F(OneExchangeTest, ShortcutsDuringTheWaitSwitchAndStartNothing) {
    LogIn();
    transport.answer("shuaxin.php", RefreshAnswer(QStringLiteral("400.75")));
    slow.delay("shuaxin.php", 300);
    MainWindow* window = panes().mainWindow;
    const int selected = window->selectedButton();

    DuringTheWait([this] { QTest::mouseClick(centre().refreshButton(), Qt::LeftButton); },
                  [window] {
                      QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
                      QTest::keyClick(window, Qt::Key_7, Qt::ControlModifier);
                      QTest::keyClick(window, Qt::Key_Tab, Qt::ControlModifier);
                      QTest::keyClick(window, Qt::Key_T, Qt::ControlModifier);
                  });

    EXPECT_TRUE(heldDuringTheWait);
    QTest::qWait(50);
    EXPECT_EQ(slow.log(), (Log{"start shuaxin.php", "end shuaxin.php"}));
    EXPECT_EQ(window->selectedButton(), selected);
    EXPECT_TRUE(centre().isVisible());
    EXPECT_EQ(CreditShown(), QStringLiteral("400.75"));

    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    EXPECT_NE(window->selectedButton(), selected);
    EXPECT_FALSE(centre().isVisible());
}

TEST_F(OneExchangeTest, LoggingOutDuringARefreshCannotEndTheProgram) {
    LogIn();
    transport.answer("shuaxin.php", RefreshAnswer(QStringLiteral("400.75")));
    transport.answer("zx.php", "成功");
    slow.delay("shuaxin.php", 300);

    DuringTheWait([this] { QTest::mouseClick(centre().refreshButton(), Qt::LeftButton); },
                  [this] {
                      // The avatar opens the menu that holds the logout; the logout itself is
                      // tried directly as well, as a click delivered late would.
                      QTest::mouseClick(centre().avatar(), Qt::LeftButton);
                      QTest::keyClick(panes().mainWindow, Qt::Key_Return);
                  });

    EXPECT_TRUE(heldDuringTheWait);
    EXPECT_EQ(slow.log(), (Log{"start shuaxin.php", "end shuaxin.php"}));
    EXPECT_EQ(prompter.endRequests, 0);
    EXPECT_TRUE(account.LoggedIn);
    EXPECT_EQ(account.UserName, QStringLiteral("demo02"));
    EXPECT_EQ(account.AvailableCredit, 400.75_yuan);
}

TEST_F(OneExchangeTest, TheAutoSignInWindowCannotBeClosedUnderItsOwnModeChange) {
    LogIn(Level::EnterpriseStandard);
    clock.now.setTime(QTime(12, 0));
    QPointer<AutoSignInDialog> dialog = new AutoSignInDialog(context, panes().mainWindow);
    dialog->show();
    transport.answer("moshi.php", "成功#<>#1");
    slow.delay("moshi.php", 300);

    DuringTheWait([&] { QTest::mouseClick(dialog->autoButton(), Qt::LeftButton); },
                  [&] {
                      QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
                      // The window manager's close button, which the window has none of today.
                      QCloseEvent close;
                      QSpontaneKeyEvent::setSpontaneous(&close);
                      QCoreApplication::instance()->notify(dialog, &close);
                  });

    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(account.AutoSignIn);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("自动签到设置成功"));
    // Once the answer is in, the window closes as usual.
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_TRUE(!dialog || !dialog->isVisible());
}

TEST_F(OneExchangeTest, AnAutoSignInWindowDestroyedDuringTheWaitIsNotTouched) {
    LogIn(Level::EnterpriseStandard);
    clock.now.setTime(QTime(12, 0));
    QPointer<AutoSignInDialog> dialog = new AutoSignInDialog(context, panes().mainWindow);
    dialog->show();
    transport.answer("moshi.php", "成功#<>#1");
    slow.delay("moshi.php", 300);

    // A close waits for the answer (above); whatever else takes the window away while the
    // answer is awaited leaves the mode change nothing to write into.
    DuringTheWait([&] { dialog->SetSignInMode(true); }, [&] { delete dialog.data(); });

    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(account.AutoSignIn);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(OneExchangeTest, KeysTypedDuringTheWaitArriveAfterTheAnswerInOrder) {
    BuildWindows();
    HintEdit* name = panes().login->userNameBox();
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("demo"));
    // No answer: the login fails as on a network failure and leaves the boxes as they are.
    slow.delay("denglu.php", 300);
    QTest::keyClicks(panes().login->passwordBox(), QStringLiteral("demo1234"));

    DuringTheWait([this] { QTest::mouseClick(panes().login->loginButton(), Qt::LeftButton); },
                  [name] { QTest::keyClicks(name, QStringLiteral("02")); });

    EXPECT_TRUE(heldDuringTheWait);
    EXPECT_EQ(transport.count("denglu.php"), 1u);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(name->text(), QStringLiteral("demo02"));
}

}  // namespace
}  // namespace velmora::testing
