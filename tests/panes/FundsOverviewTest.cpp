/*
 * Checks the user centre's funds overview pane: where its controls sit, what its labels say and
 * where its buttons and links lead. Each test writes fields of the fixture's shared `account`
 * record and applies it, either to the overview alone or to the whole context. It then reads
 * geometry, text and enabled flags back through the pane's accessors. `LogIn` runs its steps in a
 * fixed order so that the overview ends up as the shown pane. The effects of clicks are checked
 * through the prompter's recorded messages and through the visible top-level windows.
 */
#include <QLabel>
#include <QTest>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "centre/FundsOverviewPane.h"
#include "centre/PersonalCentrePane.h"
#include "centre/ServiceOpeningPane.h"
#include "centre/UpgradePane.h"
#include "funds/FundManagementPane.h"
#include "rewards/AutoSignInDialog.h"
#include "shell/Session.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPanel.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// Fixture for the overview tests; `LogIn` may be called more than once in a test, and the
// prompter's recorded messages carry over between calls.
class FundsOverviewTest : public ClientFixture {
protected:
    // Builds the windows, fills the record from the sample login fields for `level` and applies
    // it, then uncovers the centre. Professional is the default because it is the lowest level the
    // auto sign-in link accepts.
    void LogIn(const QString& level = Level::Professional) {
        BuildWindows();
        FillAccount(SampleLoginFields(level));
        // Applying to the whole context rather than to the overview alone also updates the other
        // panes, such as the personal centre's user name label and sign-in button.
        ApplyAccountState(context);
        // The login pane is hidden by hand after the record says logged in, so the centre selected
        // next is not left beneath it.
        panes().login->hide();
        SelectNavigation(context, NavPane::Centre);
    }

    FundsOverviewPane& overview() { return *panes().fundsOverview; }

    // Counts auto sign-in dialogs by class name through `inherits`, over every top-level widget.
    // Only visible ones count, so a dialog that has been hidden but not yet deleted adds nothing.
    int OpenAutoSignInDialogs() const {
        int open = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            open += window->inherits("velmora::AutoSignInDialog") && window->isVisible() ? 1 : 0;
        }
        return open;
    }
};

// Pins the layout in pixels. Every rect is in its parent's coordinates, and the two colours are
// the level line's text and the claimable amount's text.
TEST_F(FundsOverviewTest, ControlsSitAtTheirPlaces) {
    LogIn();
    EXPECT_EQ(overview().geometry(), QRect(181, 0, 705, 477));
    EXPECT_EQ(overview().levelLine()->geometry(), QRect(195, 21, 456, 56));
    EXPECT_EQ(overview().levelLine()->textColour(), QColor(0, 136, 255));
    EXPECT_EQ(overview().badge()->geometry(), QRect(60, 14, 104, 104));
    EXPECT_EQ(overview().upgradeLink()->geometry(), QRect(440, 104, 55, 18));
    EXPECT_EQ(overview().upgradeLink()->text(), QStringLiteral("点击升级"));
    EXPECT_EQ(overview().autoSignInLink()->geometry(), QRect(605, 149, 80, 18));
    EXPECT_EQ(overview().autoSignInLink()->text(), QStringLiteral("设置自动签到"));
    EXPECT_EQ(overview().claimableAmount()->textColour(), QColor(255, 128, 0));
    EXPECT_EQ(overview().fundsLabel()->geometry(), QRect(205, 241, 95, 24));
    EXPECT_EQ(overview().availableCreditLabel()->geometry(), QRect(205, 302, 95, 24));
    EXPECT_EQ(overview().frozenCreditLabel()->geometry(), QRect(205, 362, 95, 24));
    EXPECT_EQ(overview().withdrawingFundsLabel()->geometry(), QRect(205, 422, 95, 24));
    EXPECT_EQ(overview().transferringCreditLabel()->geometry(), QRect(535, 362, 95, 24));
    EXPECT_EQ(overview().arrivalTimeLabel()->geometry(), QRect(474, 424, 194, 24));
    // One row per fund button. The UTF-8 name labels a failing row and must also equal the
    // button's accessible name.
    const struct {
        FundsOverviewPane::FundButton which;
        QRect place;
        const char* name;
    } buttons[] = {
        {FundsOverviewPane::TopUpButton, {352, 234, 130, 32}, "账户充值"},
        {FundsOverviewPane::WithdrawButton, {549, 234, 130, 32}, "资金提现"},
        {FundsOverviewPane::ToCreditButton, {352, 295, 130, 32}, "余额转信用点"},
        {FundsOverviewPane::ToFundsButton, {549, 295, 130, 32}, "信用点转余额"},
    };
    for (const auto& b : buttons) {
        EXPECT_EQ(overview().fundButton(b.which)->geometry(), b.place) << b.name;
        EXPECT_EQ(overview().fundButton(b.which)->accessibleName(), QString::fromUtf8(b.name));
    }
    // `findChildren` searches all descendants, so exactly one skin panel may exist anywhere inside
    // the overview, not only among its direct children.
    const auto panels = overview().findChildren<SkinPanel*>();
    ASSERT_EQ(panels.size(), 1);
    EXPECT_EQ(panels.front()->geometry(), QRect(9, 135, 688, 40));
}

// Uses no login: the record's level name is rewritten and applied to the overview alone. The level
// picks the badge index and the bar width, and the marker starts where the bar ends. For example,
// Personal gives bar x 202 and width 70, so the marker sits at x 272.
TEST_F(FundsOverviewTest, LevelPicksTheBadgeAndCutsTheBar) {
    BuildWindows();
    const struct {
        QString level;
        int badge;
        int width;
    } cases[] = {
        {Level::Personal, 1, 70},
        {Level::Professional, 2, 200},
        {Level::EnterpriseStandard, 3, 250},
        {Level::EnterpriseCustom, 3, 300},
        {Level::EnterpriseFlagship, 4, 378},
        // Any other text keeps the last badge and bar.
        {QStringLiteral("黄金会员"), 4, 378},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        // The pane reads this record only when `ApplyAccountState` runs, so each case must apply
        // it again.
        account.LevelName = c.level;
        overview().ApplyAccountState();
        EXPECT_EQ(overview().levelLine()->text(), QStringLiteral("您的账户级别为：") + c.level);
        EXPECT_EQ(overview().shownBadge(), c.badge);
        // Bar and marker move together: the marker's x is always 202 plus the row's width, and its
        // y is 6 below the bar's top.
        EXPECT_EQ(overview().levelBar()->geometry(), QRect(202, 76, c.width, 23));
        EXPECT_EQ(overview().barMarker()->geometry(), QRect(202 + c.width, 82, 10, 10));
    }
}

// Every amount shows two decimals with comma thousands groups. For example, 1234567.89 shows as
// 1,234,567.89, 0.5 shows as 0.50 and a default `Money()` shows as 0.00. With nothing being
// withdrawn, the arrival label shows the no-order text.
TEST_F(FundsOverviewTest, AmountsUseTwoDecimalsWithSeparators) {
    LogIn();
    account.AccountFunds = 4990.5_yuan;
    account.AvailableCredit = 1234567.89_yuan;
    account.FrozenCredit = Money();
    account.TransferringCredit = 0.5_yuan;
    account.WithdrawingFunds = Money();
    overview().ApplyAccountState();
    EXPECT_EQ(overview().fundsLabel()->text(), QStringLiteral("4,990.50"));
    EXPECT_EQ(overview().availableCreditLabel()->text(), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(overview().frozenCreditLabel()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(overview().transferringCreditLabel()->text(), QStringLiteral("0.50"));
    EXPECT_EQ(overview().withdrawingFundsLabel()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(overview().arrivalTimeLabel()->text(), QStringLiteral("当前没有提现订单"));

    // A negative amount counts as a pending withdrawal too.
    for (Money pending : {-(5_yuan), 200_yuan, 0.01_yuan}) {
        // Any nonzero withdrawal, whether negative, large or a single cent, switches the arrival
        // label to the same fixed arrival text.
        account.WithdrawingFunds = pending;
        overview().ApplyAccountState();
        EXPECT_EQ(overview().arrivalTimeLabel()->text(), QStringLiteral("2026-12-15 18:00之前"));
    }
    // The personal centre shows the sample user name, which proves that `LogIn` reached the panes
    // beyond the overview.
    EXPECT_EQ(panes().personalCentre->userNameLabel()->text(), QStringLiteral("demo02"));
}

// The three flags choose the ending of the sign-in line, and that ending sets the line's width.
// The amount label starts one pixel after the line: width 460 puts it at x 481. A zero, empty or
// negative amount is shown as 0. Only an enabled, manual, not-yet-signed record with a positive
// amount enables the centre's button.
TEST_F(FundsOverviewTest, SignInLineFollowsTheFlagsAndPlacesTheAmountAfterIt) {
    LogIn();
    SkinPictureButton* signIn = panes().personalCentre->signInButton();
    const struct {
        bool enabled;
        bool signedToday;
        bool automatic;
        const char* amount;
        const char* ending;
        int width;
        const char* shown;
        bool available;
    } rows[] = {
        {true, true, true, "0.5", "您今日已自动签到领取", 460, "0.5", false},
        {true, true, false, "0.5", "您今日已手动签到领取", 460, "0.5", false},
        {true, false, true, "0.5", "今日9点前将自动签到领取", 471, "0.5", false},
        {true, false, false, "0.5", "您当前共可手动签到领取", 465, "0.5", true},
        {false, false, false, "0.5", "您当前共可手动签到领取", 465, "0.5", false},
        {true, false, false, "0.00", "您当前共可手动签到领取", 465, "0", false},
        {true, false, false, "", "您当前共可手动签到领取", 465, "0", false},
        {true, false, false, "-2", "您当前共可手动签到领取", 465, "0", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.enabled << row.signedToday << row.automatic << " " << row.amount);
        account.SignInEnabled = row.enabled;
        account.SignedInToday = row.signedToday;
        account.AutoSignIn = row.automatic;
        account.SignInAmount = QString::fromUtf8(row.amount);
        // Applied through the context, because the sign-in button that is checked belongs to the
        // personal centre, not to the overview.
        ApplyAccountState(context);
        EXPECT_EQ(overview().signInStatus()->text(),
                  QStringLiteral("根据您昨日商城/APP/PC/全部缴费统计，与今日预缴费统计，") +
                      QString::fromUtf8(row.ending));
        EXPECT_EQ(overview().signInStatus()->geometry(), QRect(20, 148, row.width, 18));
        EXPECT_EQ(overview().claimableAmount()->text(),
                  QString::fromUtf8(row.shown) + QStringLiteral(" 信用点/元"));
        EXPECT_EQ(overview().claimableAmount()->geometry(),
                  QRect(20 + row.width + 1, 148, 106, 18));
        // Applying also writes the normalised amount back into the record, so "-2" and "" are
        // stored as "0".
        EXPECT_EQ(account.SignInAmount, QString::fromUtf8(row.shown));
        EXPECT_EQ(signIn->isEnabled(), row.available);
    }
}

// The centre's "签 到" button is written by the overview's sign-in line: the centre, built on its
// own after the record was written, shows the same as with the overview shown.
TEST_F(FundsOverviewTest, TheCentreBuiltAloneHasTheSignInButtonOfTheRecord) {
    // Each pass builds fresh windows and never selects the centre or shows the overview. Shown on
    // its own, the centre's button must be enabled only when the record is not yet signed today.
    for (bool signedToday : {true, false}) {
        SCOPED_TRACE(signedToday);
        BuildWindows();
        FillAccount(SampleLoginFields(Level::Professional));
        account.SignInEnabled = true;
        account.SignedInToday = signedToday;
        account.AutoSignIn = false;
        ApplyAccountState(context);
        panes().personalCentre->show();
        EXPECT_EQ(panes().personalCentre->signInButton()->isEnabled(), !signedToday);
    }
}

// Runs without a login. Each fund button selects navigation button 6 and opens fund management on
// a given tab: top-up on 1, both transfers on 2 and withdrawal on 3.
TEST_F(FundsOverviewTest, FundButtonsLeadToTheirTabsEvenWhileLoggedOut) {
    BuildWindows();
    const struct {
        FundsOverviewPane::FundButton which;
        int tab;
    } cases[] = {
        {FundsOverviewPane::TopUpButton, 1},
        {FundsOverviewPane::WithdrawButton, 3},
        {FundsOverviewPane::ToCreditButton, 2},
        {FundsOverviewPane::ToFundsButton, 2},
    };
    for (const auto& c : cases) {
        // The previous click left fund management shown, so the centre is selected again before
        // each click reaches the overview's button.
        SelectNavigation(context, NavPane::Centre);
        QTest::mouseClick(overview().fundButton(c.which), Qt::LeftButton);
        EXPECT_EQ(panes().mainWindow->selectedButton(), 6);
        EXPECT_TRUE(panes().fundManagement->isVisible());
        EXPECT_EQ(panes().fundManagement->selectedTab(), c.tab);
    }
}

// Below the top level, the link opens the upgrade pane in the overview's place. At the flagship
// level it only prompts once, and both panes keep their visibility.
TEST_F(FundsOverviewTest, UpgradeLinkActsAsTheUpgradeButton) {
    LogIn(Level::EnterpriseStandard);
    QTest::mouseClick(overview().upgradeLink(), Qt::LeftButton);
    EXPECT_TRUE(panes().upgrade->isVisible());
    EXPECT_FALSE(overview().isVisible());

    LogIn(Level::EnterpriseFlagship);
    QTest::mouseClick(overview().upgradeLink(), Qt::LeftButton);
    // The first login and click in this test prompted nothing, so exactly one message means the
    // flagship click prompted once.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.last()->text,
              QStringLiteral("您已经为最高级别,享受系统的所有功能与最高特权服务"));
    EXPECT_TRUE(overview().isVisible());
    EXPECT_FALSE(panes().upgrade->isVisible());
}

// The Personal level gets an information prompt and no dialog. At Professional the link opens one
// dialog, and the message count stays at 1 because no new prompt appears.
TEST_F(FundsOverviewTest, AutoSignInLinkOpensTheSettingsForPaidLevelsOnly) {
    LogIn(Level::Personal);
    QTest::mouseClick(overview().autoSignInLink(), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.last()->text, QStringLiteral("您当前的级别不能使用该功能"));
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Information);
    EXPECT_EQ(OpenAutoSignInDialogs(), 0);

    LogIn(Level::Professional);
    QTest::mouseClick(overview().autoSignInLink(), Qt::LeftButton);
    EXPECT_EQ(OpenAutoSignInDialogs(), 1);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// Only the record's flag is cleared, with no state applied. Both links check it at click time, so
// even the flagship prompt and the dialog do not appear.
TEST_F(FundsOverviewTest, LinksDoNothingWhileLoggedOut) {
    LogIn(Level::EnterpriseFlagship);
    account.LoggedIn = false;
    QTest::mouseClick(overview().upgradeLink(), Qt::LeftButton);
    QTest::mouseClick(overview().autoSignInLink(), Qt::LeftButton);
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(OpenAutoSignInDialogs(), 0);
}

}  // namespace
}  // namespace velmora::testing
