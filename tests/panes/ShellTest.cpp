/*
 * Checks the main window's shell: each pane's parent, geometry and first visibility, the places of
 * titles and pictures inside panes, the seven navigation buttons, and how SelectNavigation and
 * button clicks show panes while the login pane stays visible. It also covers closing the window,
 * the startup window's timer and the pictures drawn by the main window and the splash. Most tests
 * call BuildWindows first and reach widgets through panes(); the startup tests build their own
 * StartupWindow. The navigation tests set account.LoggedIn directly before navigating.
 */
#include <QSignalSpy>
#include <QTest>

#include <cstdlib>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "account/PasswordChangePane.h"
#include "account/RegisterPane.h"
#include "centre/FeaturePane.h"
#include "centre/FundsOverviewPane.h"
#include "centre/PersonalCentrePane.h"
#include "centre/ServiceOpeningPane.h"
#include "centre/UpgradePane.h"
#include "funds/CreditTransferPane.h"
#include "funds/FundManagementPane.h"
#include "funds/WithdrawalPane.h"
#include "queries/ThreeElementQueryPage.h"
#include "queries/VerificationPane.h"
#include "recharge/GameCardPane.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "records/StatisticsPane.h"
#include "shell/Pane.h"
#include "shell/StartupWindow.h"
#include "tools/ToolsPane.h"
#include "ui/Artwork.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinNavButton.h"

namespace velmora::testing {
namespace {

using ShellTest = ClientFixture;

// Sub-panes of the personal centre and fund management sit at x 181 with width 705, filling their
// parent's 886 pixels (181 + 705 = 886). The personal centre is 478 high, one pixel more than the
// rest.
TEST_F(ShellTest, EveryPaneSitsAtItsPlaceWithItsParentHidden) {
    BuildWindows();
    Panes& p = panes();
    QWidget* main = p.mainWindow;
    const struct {
        const char* name;
        QWidget* pane;
        QWidget* parent;
        QRect geometry;
    } cases[] = {
        {"PersonalCentrePane", p.personalCentre, main, {8, 133, 886, 478}},
        {"RechargePane", p.recharge, main, {8, 133, 886, 477}},
        {"StatisticsPane", p.statistics, main, {8, 133, 886, 477}},
        {"VerificationPane", p.verification, main, {8, 133, 886, 477}},
        {"AccountRecordsPane", p.accountRecords, main, {8, 133, 886, 477}},
        {"ToolsPane", p.tools, main, {8, 133, 886, 477}},
        {"LoginPane", p.login, main, {8, 133, 886, 477}},
        {"RegisterPane", p.registration, main, {8, 133, 886, 477}},
        {"FeaturePane", p.feature, p.personalCentre, {181, 0, 705, 477}},
        {"FundsOverviewPane", p.fundsOverview, p.personalCentre, {181, 0, 705, 477}},
        {"ServiceOpeningPane", p.serviceOpening, p.personalCentre, {181, 0, 705, 477}},
        {"UpgradePane", p.upgrade, p.personalCentre, {181, 0, 705, 477}},
        {"PasswordChangePane", p.passwordChange, p.personalCentre, {181, 0, 705, 477}},
        {"FundManagementPane", p.fundManagement, main, {8, 133, 886, 477}},
        {"WithdrawalPane", p.withdrawal, p.fundManagement, {181, 0, 705, 477}},
        {"CreditTransferPane", p.creditTransfer, p.fundManagement, {181, 0, 705, 477}},
        {"GameCardPane", p.gameCard, p.recharge, {158, 0, 717, 477}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.pane, nullptr);
        EXPECT_EQ(c.pane->parentWidget(), c.parent);
        EXPECT_EQ(c.pane->geometry(), c.geometry);
        // Just after building, only the login pane is visible; isVisible is also false for any
        // child whose parent is hidden.
        EXPECT_EQ(c.pane->isVisible(), c.pane == p.login);
    }
    EXPECT_EQ(main->size(), QSize(902, 642));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velmora"));
    // Button 1, the user centre, starts selected.
    EXPECT_EQ(p.mainWindow->selectedButton(), 1);
}

// Pieces of panes that are easily left out or off by a few pixels: titles by their text, each at
// its top-left corner in its pane, and pictures by their place and size.
TEST_F(ShellTest, TitlesAndPicturesStandAtTheirPlaces) {
    BuildWindows();
    Panes& p = panes();
    QWidget* bank = p.verification->bankCardPage();
    QWidget* mobile = p.verification->mobilePage();
    // Title cases compare only the top-left corner of place, so their size is 0. Picture cases
    // compare the whole rectangle: the image's position mapped into the pane plus its size.
    const struct {
        QWidget* pane;
        const char* title;  // null: a picture at `place`
        QRect place;
    } cases[] = {
        {bank, "银行卡三元素效验", {50, 12, 0, 0}},  // 45,9 in the frame at 5,3
        {mobile, "手机号三元素效验", {50, 12, 0, 0}},
        {p.feature, "独立PC商城", {8, 217, 0, 0}},
        {p.feature, "独立Wap手机商城", {8, 291, 0, 0}},
        {p.feature, "我的安卓APP应用", {8, 361, 0, 0}},
        {p.feature, "我的IOS app应用", {8, 433, 0, 0}},
        {p.creditTransfer, nullptr, {19, 18, 20, 13}},
        {p.creditTransfer, nullptr, {19, 248, 20, 13}},
        {p.creditTransfer, nullptr, {342, 340, 20, 13}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title != nullptr ? c.title : "picture");
        // A pane never shown has not built its controls yet.
        if (auto* pane = qobject_cast<Pane*>(c.pane)) {
            pane->EnsureBuilt();
        }
        bool found = false;
        if (c.title != nullptr) {
            // Every label carrying the title is checked, so a duplicate at the wrong place still
            // fails; found only records that at least one exists.
            for (const SkinLabel* label : c.pane->findChildren<SkinLabel*>()) {
                if (label->text() == QString::fromUtf8(c.title)) {
                    found = true;
                    EXPECT_EQ(label->mapTo(c.pane, QPoint(0, 0)), c.place.topLeft());
                }
            }
        } else {
            for (const SkinImage* image : c.pane->findChildren<SkinImage*>()) {
                // Any one matching image is enough; found stays true once set.
                found =
                    found || QRect(image->mapTo(c.pane, QPoint(0, 0)), image->size()) == c.place;
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(ShellTest, NavigationBarHasSevenButtonsInARow) {
    BuildWindows();
    const char* captions[] = {"用户中心", "综合缴费", "便民查询", "便民魔方",
                              "资金统计", "资金管理", "账户记录"};
    for (int n = 1; n <= 7; ++n) {
        SkinNavButton* button = panes().mainWindow->navButton(n);
        ASSERT_NE(button, nullptr);
        // Buttons are 90 wide on a 95-pixel pitch from x 20, so button 7 spans 590 to 680.
        EXPECT_EQ(button->geometry(), QRect(20 + 95 * (n - 1), 32, 90, 90)) << n;
        EXPECT_EQ(button->text(), QString::fromUtf8(captions[n - 1])) << n;
    }
}

TEST_F(ShellTest, SelectNavigationShowsOnePaneAndKeepsTheLoginPane) {
    BuildWindows();
    Panes& p = panes();
    // The panes are in button order, 1 to 7.
    QWidget* navPanes[] = {p.personalCentre, p.recharge,       p.verification,  p.tools,
                           p.statistics,     p.fundManagement, p.accountRecords};
    // The loop runs logged out, then logged in; panes 2 to 7 show either way.
    for (bool loggedIn : {false, true}) {
        account.LoggedIn = loggedIn;
        for (int n = 1; n <= 7; ++n) {
            SCOPED_TRACE(::testing::Message() << "button " << n << " logged in " << loggedIn);
            SelectNavigation(context, static_cast<NavPane>(n));
            EXPECT_EQ(p.mainWindow->selectedButton(), n);
            for (int i = 1; i <= 7; ++i) {
                EXPECT_EQ(p.mainWindow->navButton(i)->selected(), i == n);
            }
            EXPECT_TRUE(p.login->isVisible());  // navigation never hides the login pane
            // The loop starts at 2 because the personal centre shows only when logged in, which
            // the check below covers together with the funds overview.
            for (int i = 2; i <= 7; ++i) {
                EXPECT_EQ(navPanes[i - 1]->isVisible(), i == n);
            }
            if (n == 1 && loggedIn) {
                EXPECT_TRUE(p.personalCentre->isVisible());
                EXPECT_TRUE(p.fundsOverview->isVisible());
            }
        }
    }
}

// Choosing the user centre while logged out hides the fund-management pane shown before it, but
// does not show the personal centre.
TEST_F(ShellTest, UserCentreWhileLoggedOutLeavesThePersonalCentreAsItWas) {
    BuildWindows();
    SelectNavigation(context, NavPane::FundManagement);
    SelectNavigation(context, NavPane::Centre);
    EXPECT_FALSE(panes().personalCentre->isVisible());
    EXPECT_FALSE(panes().fundManagement->isVisible());
    EXPECT_TRUE(panes().login->isVisible());
}

// Choosing the user centre adds the funds overview without hiding a sub-pane already shown, here
// the upgrade pane.
TEST_F(ShellTest, UserCentreWhileLoggedInKeepsOtherSubPanesAsTheyAre) {
    BuildWindows();
    account.LoggedIn = true;
    panes().upgrade->show();
    SelectNavigation(context, NavPane::Centre);
    EXPECT_TRUE(panes().fundsOverview->isVisible());
    EXPECT_TRUE(panes().upgrade->isVisible());
}

TEST_F(ShellTest, AClickOnANavButtonSelectsIt) {
    BuildWindows();
    SkinNavButton* funds = panes().mainWindow->navButton(6);
    QTest::mouseClick(funds, Qt::LeftButton, {}, funds->rect().center());
    EXPECT_EQ(panes().mainWindow->selectedButton(), 6);
    EXPECT_TRUE(panes().fundManagement->isVisible());
    EXPECT_TRUE(panes().login->isVisible());
}

TEST_F(ShellTest, ClosingTheMainWindowEndsTheProgram) {
    BuildWindows();
    panes().mainWindow->close();
    // Closing asks the prompter to end the program exactly once.
    EXPECT_EQ(prompter.endRequests, 1);
}

TEST_F(ShellTest, StartupHandlerRunsOnceEvenIfItsTimerFiresTwice) {
    int runs = 0;
    // The splash starts its 1500 ms timer as soon as it is constructed.
    StartupWindow splash([&runs] { ++runs; });
    EXPECT_TRUE(splash.timer().isActive());
    EXPECT_EQ(splash.timer().interval(), 1500);
    EXPECT_EQ(splash.size(), QSize(350, 403));
    splash.OnStartupTimer();
    splash.OnStartupTimer();
    // Emitting timeout by name acts as a tick already queued when the handler stopped the timer;
    // the handler still runs only once.
    QMetaObject::invokeMethod(&splash.timer(), "timeout");  // a tick that was already queued
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(splash.timer().isActive());
}

// The main window keeps only the parts of its picture that show: drawn without its children, it
// must look as the whole picture — exactly round the area the panes cover, and within one or two
// levels in that area (its gradient, drawn once as a column and stretched), but for its rounded
// corners.
TEST_F(ShellTest, TheMainWindowDrawsItsWholePicture) {
    BuildWindows();
    // Drawn at scale 1.0, the picture must show no difference from the whole picture; the
    // rectangle passed is the area the main window's panes cover, as in the first test.
    EXPECT_EQ(MainWindowPictureDifferences(*panes().mainWindow, 1.0, QRect(8, 133, 886, 477)), 0);
}

// The splash's picture is drawn from splash.svg when the program is built: it must be there, at
// the window's size, with the same pixels as the stored picture drawn now.
TEST_F(ShellTest, TheSplashShowsThePictureDrawnAtBuildTime) {
    StartupWindow splash([] {});
    const QImage shown = splash.picture().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(shown.size(), QSize(350, 403));
    const QImage drawn = RenderArtworkImage(QStringLiteral(":/client/splash.svg"), QSize(350, 403));
    // The comparison is pixel for pixel: the shown picture is converted to the same premultiplied
    // format as the image drawn now.
    EXPECT_TRUE(shown == drawn);
}

}  // namespace
}  // namespace velmora::testing
