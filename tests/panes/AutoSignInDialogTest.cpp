/*
 * Checks the automatic sign-in dialog over the main window after a simulated login: its layout and
 * texts, the hours when its mode buttons work, how the current mode shows per level and account
 * state, and what switching sends to moshi.php and changes in the account, the dialog and the
 * funds and personal centre panes. The fixture's LogIn builds fresh windows for a given level and
 * flags; Open sets the fixture clock before creating the dialog. Server answers and message boxes
 * come from the fixture's scripted transport and prompter.
 */
#include <QPointer>
#include <QTest>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "centre/FundsOverviewPane.h"
#include "centre/PersonalCentrePane.h"
#include "rewards/AutoSignInDialog.h"
#include "shell/Session.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

class AutoSignInDialogTest : public ClientFixture {
protected:
    // Builds the windows anew on each call, so a loop can log in once per case; the flags are set
    // before ApplyAccountState so the panes see them.
    void LogIn(const QString& level, bool automatic = false, bool signedToday = false) {
        BuildWindows();
        FillAccount(SampleLoginFields(level));
        account.AutoSignIn = automatic;
        account.SignedInToday = signedToday;
        ApplyAccountState(context);
        panes().login->hide();
        SelectNavigation(context, NavPane::Centre);
    }

    // The clock is set before construction because the dialog judges its opening hours only when
    // created.
    AutoSignInDialog* Open(int hour = 12, int minute = 0) {
        clock.now.setTime(QTime(hour, minute));
        dialog = new AutoSignInDialog(context, panes().mainWindow);
        dialog->show();
        return dialog;
    }

    // A QPointer, so a test can see the dialog deleted after closing.
    QPointer<AutoSignInDialog> dialog;
};

TEST_F(AutoSignInDialogTest, IsASmallFramelessWindowOfTheMainWindow) {
    LogIn(Level::EnterpriseStandard);
    Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("自动签到设置"));
    EXPECT_EQ(dialog->size(), QSize(296, 184));
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(dialog->parentWidget(), panes().mainWindow);
    EXPECT_EQ(dialog->userNameLabel()->text(), QStringLiteral("demo02"));
    EXPECT_EQ(dialog->userNameLabel()->geometry(), QRect(10, 4, 200, 20));
    EXPECT_EQ(dialog->closeButton()->geometry(), QRect(270, 7, 18, 18));
    EXPECT_EQ(dialog->statusLabel()->geometry(), QRect(37, 41, 200, 20));
    EXPECT_EQ(dialog->autoButton()->geometry(), QRect(100, 80, 80, 40));
    EXPECT_EQ(dialog->manualButton()->geometry(), QRect(200, 80, 80, 40));
    EXPECT_EQ(dialog->autoButton()->text(), QStringLiteral("自动"));
    EXPECT_EQ(dialog->manualButton()->text(), QStringLiteral("手动"));
    QStringList texts;
    for (SkinLabel* label : dialog->findChildren<SkinLabel*>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("签到设置")));
    EXPECT_TRUE(texts.contains(QStringLiteral("该功能可用时间为10:00至22:00")));
    EXPECT_TRUE(texts.contains(QStringLiteral("自动签到设置后可每日定时自动领取签到收入")));

    // Closing schedules deletion; sending the DeferredDelete events runs it, which nulls the
    // QPointer.
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(AutoSignInDialogTest, ModeButtonsOpenOnlyFromTenToTwentyOneFiftyNine) {
    // Boundary times: one minute either side of 10:00 and of 22:00, and midnight.
    const struct {
        int hour;
        int minute;
        bool open;
    } times[] = {{9, 59, false}, {10, 0, true}, {21, 59, true}, {22, 0, false}, {0, 0, false}};
    LogIn(Level::EnterpriseCustom);
    for (const auto& t : times) {
        SCOPED_TRACE(::testing::Message() << t.hour << ":" << t.minute);
        // Each case opens a new dialog; the previous one is only closed.
        Open(t.hour, t.minute);
        EXPECT_EQ(dialog->autoButton()->isEnabled(), t.open);
        EXPECT_EQ(dialog->manualButton()->isEnabled(), t.open);
        // Judged at opening only.
        clock.now.setTime(QTime(12, 0));
        EXPECT_EQ(dialog->autoButton()->isEnabled(), t.open);
        dialog->close();
    }
}

TEST_F(AutoSignInDialogTest, TheCurrentModeShowsTheChosenLook) {
    const struct {
        bool automatic;
        bool signedToday;
        const char* status;
    } cases[] = {
        {true, true, "今日已自动签到领取 0.5 元"},
        {true, false, "今日待自动签到领取 0.5 元"},
        {false, true, "今日已手动签到领取 0.5 元"},
        {false, false, "今日待手动签到领取 0.5 元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Each case logs in with its own mode and today's state, giving all four combinations.
        LogIn(Level::EnterpriseFlagship, c.automatic, c.signedToday);
        Open();
        EXPECT_EQ(dialog->IsCurrentMode(dialog->autoButton()), c.automatic);
        EXPECT_EQ(dialog->IsCurrentMode(dialog->manualButton()), !c.automatic);
        EXPECT_EQ(dialog->statusLabel()->text(), QString::fromUtf8(c.status));
        // The other mode lights up under the pointer with the chosen look.
        SkinPictureButton* other = c.automatic ? dialog->manualButton() : dialog->autoButton();
        SkinPictureButton* current = c.automatic ? dialog->autoButton() : dialog->manualButton();
        // The other button's normal look differs from its hot look, while its hot and pressed
        // looks equal the current button's normal look.
        EXPECT_NE(other->style().normal, other->style().hot);
        EXPECT_EQ(other->style().hot, current->style().normal);
        EXPECT_EQ(other->style().pressed, current->style().normal);
    }
}

TEST_F(AutoSignInDialogTest, TheFreeLevelHasNeitherMode) {
    LogIn(Level::Personal);
    Open();
    // At the free level IsCurrentMode answers true for both buttons, so it does not tell a mode
    // there.
    EXPECT_TRUE(dialog->IsCurrentMode(dialog->autoButton()));
    EXPECT_TRUE(dialog->IsCurrentMode(dialog->manualButton()));
    EXPECT_FALSE(dialog->autoButton()->isEnabled());
    EXPECT_FALSE(dialog->manualButton()->isEnabled());
    EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("您当前没有相关功能权限"));
}

TEST_F(AutoSignInDialogTest, TheModeInForceAndMissingRightsSendNothing) {
    // A professional account starts in manual mode. Clicking manual does nothing; clicking
    // automatic gives one warning but sends no request and leaves the account flag off.
    LogIn(Level::Professional);
    Open();
    QTest::mouseClick(dialog->manualButton(), Qt::LeftButton);  // already manual
    EXPECT_TRUE(prompter.messages.empty());
    QTest::mouseClick(dialog->autoButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.last()->text, QStringLiteral("您没有自动签到功能权限"));
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
    EXPECT_EQ(transport.count("moshi.php"), 0u);
    EXPECT_FALSE(account.AutoSignIn);
}

TEST_F(AutoSignInDialogTest, SwitchingToAutomaticUpdatesTheDialogAndTheSignInLine) {
    LogIn(Level::EnterpriseStandard);
    ASSERT_TRUE(panes().personalCentre->signInButton()->isEnabled());
    Open();
    // The answer is queued before the click because the request is made during the click.
    transport.answer("moshi.php", "成功#<>#1");
    QTest::mouseClick(dialog->autoButton(), Qt::LeftButton);
    const auto exchanges = transport.exchangesWith("moshi.php");
    ASSERT_EQ(exchanges.size(), 1u);
    // Every field but the last is compared; the fourth carries the requested mode.
    EXPECT_EQ(std::vector<std::string>(exchanges[0].fields.begin(), exchanges[0].fields.end() - 1),
              (std::vector<std::string>{"zb_", "demo02", "secret", "1"}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.last()->text, QStringLiteral("自动签到设置成功"));
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Information);
    EXPECT_TRUE(account.AutoSignIn);
    EXPECT_TRUE(dialog->IsCurrentMode(dialog->autoButton()));
    EXPECT_FALSE(dialog->IsCurrentMode(dialog->manualButton()));
    EXPECT_EQ(dialog->statusLabel()->text(), QStringLiteral("今日待自动签到领取 0.5 元"));
    // In automatic mode the funds pane's sign-in line is 471 pixels wide, and the amount label
    // starts one pixel past its right end, at 20 + 471 + 1.
    EXPECT_TRUE(panes().fundsOverview->signInStatus()->text().endsWith(
        QStringLiteral("今日9点前将自动签到领取")));
    EXPECT_EQ(panes().fundsOverview->signInStatus()->width(), 471);
    EXPECT_EQ(panes().fundsOverview->claimableAmount()->x(), 20 + 471 + 1);
    // Automatic mode disables manual sign-in in the personal centre; switching back re-enables it.
    EXPECT_FALSE(panes().personalCentre->signInButton()->isEnabled());
    EXPECT_TRUE(dialog->autoButton()->isEnabled());

    // And back to manual.
    transport.answer("moshi.php", "成功#<>#0");
    QTest::mouseClick(dialog->manualButton(), Qt::LeftButton);
    // Field 3 is "0" for manual, as it was "1" for automatic.
    EXPECT_EQ(transport.exchangesWith("moshi.php").back().fields[3], "0");
    EXPECT_EQ(prompter.last()->text, QStringLiteral("手动签到设置成功"));
    EXPECT_FALSE(account.AutoSignIn);
    EXPECT_TRUE(panes().personalCentre->signInButton()->isEnabled());
}

TEST_F(AutoSignInDialogTest, RefusalsAndFailuresKeepTheMode) {
    const struct {
        const char* answer;  // null: network failure
        const char* message;
    } cases[] = {
        {"成功", "成功"},  // one field is a refusal
        {"成功#<>#1#<>#x", "成功#<>#1#<>#x"},
        {"您没有自动签到功能权限", "您没有自动签到功能权限"},
        {nullptr, "网络原因导致数据传输失败,请检查网络并在稍后重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Transport and prompter are reset for each case, so each case sees only its own exchange
        // and message.
        transport = ScriptedTransport();
        prompter.messages.clear();
        LogIn(Level::EnterpriseFlagship);
        Open();
        // With no queued answer the exchange fails, which is the network failure case.
        if (c.answer != nullptr) {
            transport.answer("moshi.php", c.answer);
        }
        // Calls the mode change directly instead of clicking.
        dialog->SetSignInMode(true);
        ASSERT_EQ(prompter.messages.size(), 1u);
        // A bare success word and an answer with an extra field are both shown verbatim as the
        // warning, like a plain refusal.
        EXPECT_EQ(prompter.last()->text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
        EXPECT_FALSE(account.AutoSignIn);
        EXPECT_TRUE(dialog->IsCurrentMode(dialog->manualButton()));
        EXPECT_TRUE(dialog->autoButton()->isEnabled());
        EXPECT_TRUE(panes().personalCentre->signInButton()->isEnabled());
    }
}

}  // namespace
}  // namespace velmora::testing
