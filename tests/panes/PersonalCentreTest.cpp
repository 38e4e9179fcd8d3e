/*
 * Tests the personal centre pane by driving it through the scripted transport and recording
 * prompter that ClientFixture supplies. Each test logs the sample account in without the login
 * pane, queues answers for server scripts, then clicks buttons or calls pane methods. It then
 * checks the fields sent, the account state, the recorded messages and which panes and windows are
 * visible. PersonalCentreTest adds helpers for that login, for stripping the shared prefix and
 * signature off sent fields, and for reading the shown avatar. ChangeAvatarTest adds a temporary
 * folder of pictures for the file dialog stub to hand back. Case tables that expect one exchange
 * or one message per case reset the transport and the recorded messages before each LogIn.
 */
#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "account/PasswordChangePane.h"
#include "centre/FeaturePane.h"
#include "centre/FundsOverviewPane.h"
#include "centre/PersonalCentrePane.h"
#include "centre/ServiceOpeningPane.h"
#include "centre/UpgradePane.h"
#include "rewards/CustomerServiceWindow.h"
#include "rewards/TaskWindow.h"
#include "shell/Session.h"
#include "ui/FramelessWindow.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// The warning expected whenever a script has no queued answer; the refresh, sign-in and logout
// failure tables all compare against it.
const std::string kNetworkFailure = "网络原因导致数据传输失败,请检查网络并在稍后重试";

// Fixture for the centre tests. Its helpers read the fixture's transport, prompter, account and
// context, so LogIn must run before any of them is used.
class PersonalCentreTest : public ClientFixture {
protected:
    // What the login does for the personal centre, without the login pane.
    void LogIn(const QString& level = Level::Professional) {
        // The windows are built before the account is filled, so the later steps write the sample
        // values into existing panes.
        BuildWindows();
        FillAccount(SampleLoginFields(level));
        // Any level other than Personal and Professional counts as enterprise. Example:
        // EnterpriseStandard gives true and enables the customer service entry, while the default
        // Professional leaves it Disabled.
        const bool enterprise = level != Level::Personal && level != Level::Professional;
        centre().SetAvatarMenuEntryState(PersonalCentrePane::CustomerServiceEntry,
                                         enterprise ? SkinMenu::Enabled : SkinMenu::Disabled);
        // Applying the account state is what writes the filled values into the panes; without it
        // they would still show their built state.
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
        // Selecting the centre last leaves it shown with its default sub-pane, which the
        // visibility checks in later tests rely on.
        SelectNavigation(context, NavPane::Centre);
    }

    PersonalCentrePane& centre() { return *panes().personalCentre; }

    // The refresh answer for the sample account with a few values of the test's own.
    static std::string RefreshAnswer(const QString& user, const QString& level) {
        // Only the user and level vary. A test can make the answer name another account, as
        // RefreshForAnotherUserEndsTheProgram does.
        return SampleRefreshAnswer(user, level);
    }

    // The fields of the only exchange with a script, without "zb_" and the signature.
    std::vector<std::string> SentFields(const std::string& script, bool signedRequest = true) {
        // The exchange count is checked, not assumed, so a repeated or missing request fails the
        // test and names the script.
        const auto exchanges = transport.exchangesWith(script);
        EXPECT_EQ(exchanges.size(), 1u) << script;
        if (exchanges.empty()) {
            // Returning an empty list on no exchange keeps the caller's vector comparison failing
            // cleanly instead of reading front() of nothing.
            return {};
        }
        std::vector<std::string> fields = exchanges.front().fields;
        // Every request starts with the "zb_" field, so it is checked here once and then dropped.
        EXPECT_EQ(fields.front(), "zb_");
        fields.erase(fields.begin());
        // Signed requests end in a signature that differs per call, so it is dropped. Example:
        // {"zb_","demo02","secret","PC",signature} becomes {"demo02","secret","PC"}. Unsigned
        // requests keep their last field.
        if (signedRequest && !fields.empty()) {
            fields.pop_back();
        }
        return fields;
    }

    // The pixmap is converted to an image so tests can compare whole avatars or read single
    // pixels.
    QImage AvatarShown() { return centre().avatar()->pixmap().toImage(); }
};

// Decodes image bytes from memory, with the format taken from the content. An undecodable input
// gives a null image, whose size then fails the caller's assertion.
QImage Decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    return QImageReader(&buffer).read();
}

TEST_F(PersonalCentreTest, SidebarHoldsItsControlsAtTheirPlaces) {
    LogIn();
    EXPECT_EQ(centre().size(), QSize(886, 478));
    EXPECT_EQ(centre().avatar()->geometry(), QRect(43, 45, 100, 100));
    EXPECT_EQ(centre().avatar()->background(), QColor(249, 249, 249));
    EXPECT_EQ(centre().userNameLabel()->geometry(), QRect(8, 148, 168, 24));
    EXPECT_EQ(centre().userNameLabel()->text(), QStringLiteral("demo02"));
    const struct {
        SkinPictureButton* button;
        QRect place;
        const char* name;
    } buttons[] = {
        {centre().signInButton(), {3, 235, 175, 50}, "签 到"},
        {centre().refreshButton(), {3, 288, 175, 50}, "刷 新"},
        {centre().taskButton(), {3, 341, 175, 50}, "任 务"},
        {centre().passwordButton(), {5, 408, 55, 66}, "修改密码"},
        {centre().levelButton(), {65, 408, 55, 66}, "账户升级"},
        {centre().privilegeButton(), {125, 408, 55, 66}, "我的特权"},
    };
    // One table covers both kinds of button: a button drawn without caption text is checked
    // through its accessible name instead.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.button->geometry(), b.place);
        const QString name =
            b.button->text().isEmpty() ? b.button->accessibleName() : b.button->text();
        EXPECT_EQ(name, QString::fromUtf8(b.name));
    }
    // The large buttons: grey captions of size 15 with a halo, icon beside the caption, over the
    // shared state images drawn nine-slice.
    const PictureButtonStyle& large = centre().refreshButton()->style();
    EXPECT_EQ(large.captionColour, QColor(96, 96, 96));
    EXPECT_EQ(large.pixelSize, 15);
    EXPECT_EQ(large.effect, TextEffect::Halo);
    EXPECT_EQ(large.mode, ImageMode::NineSlice);
    // The nine-slice borders of the shared images; the parts inside these margins are the ones
    // that stretch with the button size.
    EXPECT_EQ(large.borders, QMargins(3, 3, 65, 19));
    EXPECT_EQ(centre().refreshButton()->iconLayout(), IconLayout::SideBySide);
    EXPECT_FALSE(centre().refreshButton()->icon().isNull());

    const auto labels = centre().findChildren<SkinLabel*>();
    // The note is found by its exact text among every SkinLabel child. The ASSERT stops the test
    // before the end iterator could be dereferenced.
    const auto note = std::find_if(labels.begin(), labels.end(), [](SkinLabel* label) {
        return label->text() == QStringLiteral("经检测当前登录环境安全");
    });
    ASSERT_NE(note, labels.end());
    EXPECT_EQ((*note)->geometry(), QRect(29, 175, 140, 24));
}

TEST_F(PersonalCentreTest, AvatarMenuHasNineEntriesWithTheCustomerServiceClosedAtFirst) {
    BuildWindows();
    SkinMenu* menu = centre().avatarMenu();
    ASSERT_EQ(menu->count(), 9);
    const char* captions[] = {"用户信息", "",         "更换头像", "",        "我的客服",
                              "",         "注销登录", "",         "今日订单"};
    // Entries are numbered from 1, and the even ones are separators. Example: entry 5 is odd, so
    // its caption is captions[4], the customer service entry.
    for (int entry = 1; entry <= 9; ++entry) {
        EXPECT_EQ(menu->isSeparator(entry), entry % 2 == 0) << entry;
        if (entry % 2 == 1) {
            EXPECT_EQ(menu->caption(entry), QString::fromUtf8(captions[entry - 1])) << entry;
        }
    }
    // The customer service entry starts Disabled after a plain build. Passing 0 as the state is
    // shown to make it Enabled.
    EXPECT_EQ(menu->entryState(5), SkinMenu::Disabled);
    centre().SetAvatarMenuEntryState(5, 0);
    EXPECT_EQ(menu->entryState(5), SkinMenu::Enabled);
}

TEST_F(PersonalCentreTest, AvatarMenuPaintsItsPlateInsideARedGlow) {
    BuildWindows();
    QMenu* menu = centre().avatarMenu()->menu();
    // Polishing and resizing to the size hint let grab() paint the menu at its real size without
    // showing it.
    menu->ensurePolished();
    menu->resize(menu->sizeHint());
    const QImage picture = menu->grab().toImage();
    // The outer corner lies outside both the glow and the plate.
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
    // Inside the plate, right of the icon strip: the light blue fill over white.
    const QColor plate = picture.pixelColor(picture.width() - 12, picture.height() / 2);
    // A tolerance of 3 per channel allows for blending of the fill over white.
    EXPECT_NEAR(plate.red(), 237, 3);
    EXPECT_NEAR(plate.green(), 245, 3);
    EXPECT_NEAR(plate.blue(), 252, 3);
    // The innermost glow ring is a faint red.
    const QColor ring = picture.pixelColor(picture.width() / 2, 4);
    EXPECT_EQ(ring.red(), 255);
    EXPECT_LT(ring.green(), 255);
}

// The click returns only after the avatar menu closes. The zero-delay timer is queued first, so it
// runs while the menu is open, records that it is visible and picks the first entry with Return.
TEST_F(PersonalCentreTest, ClickingTheAvatarOpensItsMenu) {
    LogIn();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button == Qt::LeftButton ? "left" : "right");
        // Messages are cleared for each mouse button so each pass expects exactly the one info
        // message it caused.
        prompter.messages.clear();
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QMenu* menu = centre().avatarMenu()->menu();
            shown = menu->isVisible();
            menu->setActiveAction(menu->actions().at(0));  // "用户信息"
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QTest::mouseClick(centre().avatar(), button);
        EXPECT_TRUE(shown);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.last()->title, QStringLiteral("我的信息"));
    }
}

TEST_F(PersonalCentreTest, NothingHappensWhileLoggedOut) {
    LogIn();
    // The flag is dropped after LogIn, so the panes are built and shown and only the logged-in
    // guard can stop each call below.
    account.LoggedIn = false;
    QTest::mouseClick(centre().refreshButton(), Qt::LeftButton);
    QTest::mouseClick(centre().signInButton(), Qt::LeftButton);
    centre().RefreshAccount();
    centre().DailySignIn();
    centre().LogOut();
    centre().ChangeAvatar();
    centre().ShowMyInfo();
    centre().OpenTasks();
    centre().ShowCentreSubPane(PersonalCentrePane::SubPane::Feature);
    // No request went out, no message was shown and no file dialog was asked for.
    EXPECT_TRUE(transport.exchanges().empty());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(prompter.fileRequests.empty());
    EXPECT_FALSE(panes().feature->isVisible());
    // The funds overview stays the visible sub-pane because the feature request was ignored.
    EXPECT_TRUE(panes().fundsOverview->isVisible());
    // No task window was created among the top-level widgets.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(window->inherits("velmora::TaskWindow"));
    }
}

TEST_F(PersonalCentreTest, RefreshStoresTheAnswerAndWritesItIntoThePanes) {
    LogIn();
    transport.answer("shuaxin.php",
                     RefreshAnswer(QStringLiteral("demo02"), Level::EnterpriseCustom));
    QTest::mouseClick(centre().refreshButton(), Qt::LeftButton);
    // Refresh sends only the user and the password, followed by the signature that SentFields
    // removes.
    EXPECT_EQ(SentFields("shuaxin.php"), (std::vector<std::string>{"demo02", "secret"}));
    EXPECT_EQ(account.LevelName, Level::EnterpriseCustom);
    EXPECT_EQ(account.AccountFunds, 1200_yuan);
    EXPECT_EQ(account.FrozenCredit, 3.5_yuan);
    EXPECT_EQ(account.WithdrawingFunds, 50_yuan);
    EXPECT_EQ(account.AvailableCredit, 88.8_yuan);
    EXPECT_EQ(account.TransferringCredit, 7_yuan);
    EXPECT_TRUE(account.SignInEnabled);
    EXPECT_TRUE(account.SignedInToday);
    EXPECT_FALSE(account.AutoSignIn);
    EXPECT_EQ(account.SignInCount, 30);
    EXPECT_EQ(account.SignInIncomeTotal, 15.5_yuan);
    EXPECT_EQ(account.WithdrawalArrivalTime, QStringLiteral("2026-12-20 18:00"));
    EXPECT_EQ(account.SignInAmount, QStringLiteral("0.8"));
    // Fields the refresh does not carry keep their login values.
    EXPECT_EQ(account.RealName, QStringLiteral("张三"));

    FundsOverviewPane& overview = *panes().fundsOverview;
    // Stored funds of 1200 are shown with a thousands separator and two decimals.
    EXPECT_EQ(overview.fundsLabel()->text(), QStringLiteral("1,200.00"));
    // The arrival time is shown with a fixed suffix appended to the stored text.
    EXPECT_EQ(overview.arrivalTimeLabel()->text(), QStringLiteral("2026-12-20 18:00之前"));
    EXPECT_EQ(overview.levelBar()->width(), 300);
    EXPECT_TRUE(overview.signInStatus()->text().endsWith(QStringLiteral("您今日已手动签到领取")));
    // The answer marks today as signed in, so the sign-in button is disabled while refresh stays
    // enabled.
    EXPECT_FALSE(centre().signInButton()->isEnabled());
    EXPECT_TRUE(centre().refreshButton()->isEnabled());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(PersonalCentreTest, RefreshFailuresChangeNothing) {
    const struct {
        const char* name;
        const char* answer;  // null: no answer at all
        const char* message;
    } cases[] = {
        {"network failure", nullptr, kNetworkFailure.c_str()},
        {"no success marker", "失败", "失败"},
        {"other text", "账户不存在#<>#demo02", "账户不存在#<>#demo02"},
        {"success without the data", "刷新成功#<>#demo02#<>#企业标准版",
         "服务返回的数据不完整,请稍后重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The transport is replaced before LogIn so the count of one refers to this case alone.
        transport = ScriptedTransport();
        prompter.messages.clear();
        LogIn();
        if (c.answer != nullptr) {
            transport.answer("shuaxin.php", c.answer);
        }
        centre().RefreshAccount();
        EXPECT_EQ(transport.count("shuaxin.php"), 1u);
        EXPECT_EQ(account.AccountFunds, 4990.5_yuan);
        EXPECT_EQ(panes().fundsOverview->fundsLabel()->text(), QStringLiteral("4,990.50"));
        EXPECT_TRUE(centre().refreshButton()->isEnabled());
        // No failure asks the program to end; only an answer for another user does that.
        EXPECT_EQ(prompter.endRequests, 0);
        if (c.message == nullptr) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.last()->text, QString::fromUtf8(c.message));
            EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
            EXPECT_TRUE(prompter.last()->title.isEmpty());
        }
    }
}

TEST_F(PersonalCentreTest, RefreshForAnotherUserEndsTheProgram) {
    LogIn();
    // "Demo02" differs from the logged-in "demo02" only in letter case, and it still ends the
    // program, so the user comparison is case-sensitive.
    for (const char* other : {"demo03", "Demo02"}) {
        transport.answer("shuaxin.php",
                         RefreshAnswer(QString::fromUtf8(other), Level::EnterpriseFlagship));
        centre().RefreshAccount();
    }
    // Each of the two answers asked once to end the program, and no message was shown for either.
    EXPECT_EQ(prompter.endRequests, 2);
    EXPECT_EQ(account.LevelName, Level::Professional);  // nothing of the answer was kept
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(PersonalCentreTest, SignInIsNotSentWhenNothingCanBeClaimed) {
    const struct {
        const char* name;
        QString level;
        bool signedToday;
        bool automatic;
    } cases[] = {
        {"free level", Level::Personal, false, false},
        {"already signed in", Level::Professional, true, false},
        {"automatic mode", Level::EnterpriseStandard, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogIn(c.level);
        account.SignedInToday = c.signedToday;
        account.AutoSignIn = c.automatic;
        // The button is re-enabled first so the test can see DailySignIn disable it again without
        // sending anything.
        centre().signInButton()->setDisabled(false);
        centre().DailySignIn();
        EXPECT_FALSE(centre().signInButton()->isEnabled());
    }
    // The transport is not reset between cases, so this zero covers all three.
    EXPECT_EQ(transport.count("qiandao.php"), 0u);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(PersonalCentreTest, SignInShowsTheReceiptAndCreditsTheAccount) {
    LogIn();
    ASSERT_TRUE(centre().signInButton()->isEnabled());
    // Sign-in answer fields: success marker, new available credit, amount claimed, receiving
    // account and arrival time.
    transport.answer("qiandao.php",
                     "签到成功#<>#330.25#<>#0.50#<>#信用账户#<>#2026-12-13 10:00:01");
    QTest::mouseClick(centre().signInButton(), Qt::LeftButton);
    // Sign-in adds the client kind "PC" after the user and password.
    EXPECT_EQ(SentFields("qiandao.php"), (std::vector<std::string>{"demo02", "secret", "PC"}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    const auto& receipt = *prompter.last();
    EXPECT_EQ(receipt.title, QStringLiteral("消息提示"));
    EXPECT_EQ(receipt.icon, MessageIcon::None);
    EXPECT_EQ(receipt.buttons, MessageButtons::Ok);
    // The receipt puts one labelled line per answer field, with a blank line between them.
    EXPECT_EQ(receipt.text,
              QStringLiteral("领取金额：0.50\r\n\r\n入账账户：信用账户\r\n\r\n到账状态：成功"
                             "\r\n\r\n到账时间：2026-12-13 10:00:01\r\n"));
    // The credit is replaced with the answer's 330.25, not increased by the amount: 318.75 + 0.50
    // would be 319.25.
    EXPECT_EQ(account.AvailableCredit, 330.25_yuan);
    EXPECT_TRUE(account.SignedInToday);
    EXPECT_EQ(account.SignInAmount, QStringLiteral("0.50"));
    EXPECT_EQ(panes().fundsOverview->availableCreditLabel()->text(), QStringLiteral("330.25"));
    EXPECT_TRUE(panes().fundsOverview->signInStatus()->text().endsWith(
        QStringLiteral("您今日已手动签到领取")));
    // The claimed amount is shown with its unit appended after a space.
    EXPECT_EQ(panes().fundsOverview->claimableAmount()->text(), QStringLiteral("0.50 信用点/元"));
    EXPECT_FALSE(centre().signInButton()->isEnabled());
}

TEST_F(PersonalCentreTest, RefusedOrFailedSignInShowsWhyAndChangesNothing) {
    const struct {
        const char* answer;
        std::string message;
    } cases[] = {
        {nullptr, kNetworkFailure},
        {"今日已签到,请勿重复签到", "今日已签到,请勿重复签到"},
        {"签到失败", "签到失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        transport = ScriptedTransport();
        prompter.messages.clear();
        LogIn();
        if (c.answer != nullptr) {
            transport.answer("qiandao.php", c.answer);
        }
        centre().DailySignIn();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.last()->text, QString::fromStdString(c.message));
        EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
        EXPECT_FALSE(account.SignedInToday);
        // The credit keeps the login value 318.75, and the button stays enabled so the user can
        // try again.
        EXPECT_EQ(account.AvailableCredit, 318.75_yuan);
        EXPECT_TRUE(centre().signInButton()->isEnabled());
    }
}

TEST_F(PersonalCentreTest, LogOutAsksFirstAndCancelSendsNothing) {
    LogIn();
    // The queued result answers the skinned question with Cancel.
    prompter.skinResults = {MessageResult::Cancel};
    centre().LogOut();
    ASSERT_EQ(prompter.messages.size(), 1u);
    const auto& question = *prompter.last();
    EXPECT_EQ(question.text, QStringLiteral("确定注销当前登录账户吗？"));
    EXPECT_EQ(question.title, QStringLiteral("注销登录"));
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, MessageButtons::CancelOk);
    // Cancelling sends no logout request and leaves the user logged in.
    EXPECT_EQ(transport.count("zx.php"), 0u);
    EXPECT_TRUE(account.LoggedIn);
}

TEST_F(PersonalCentreTest, LogOutEndsTheLoginAndShowsTheLoginPane) {
    LogIn(Level::EnterpriseFlagship);
    // A bare success marker is the only logout answer shown to succeed; "成功#<>#" fails in
    // FailedLogOutKeepsTheUserLoggedIn.
    transport.answer("zx.php", "成功");
    centre().LogOut();
    EXPECT_EQ(SentFields("zx.php"), (std::vector<std::string>{"demo02", "secret"}));
    EXPECT_FALSE(account.LoggedIn);
    EXPECT_TRUE(account.UserName.isEmpty());
    EXPECT_TRUE(account.LoginPassword.isEmpty());
    EXPECT_TRUE(account.LevelName.isEmpty());
    // Nothing of the account stays in memory.
    EXPECT_TRUE(account.RealName.isEmpty());
    EXPECT_TRUE(account.BankCardNumber.isEmpty());
    EXPECT_TRUE(account.Avatar.isEmpty());
    // Money fields go back to the defaults of a fresh AccountState.
    EXPECT_EQ(account.AccountFunds, AccountState{}.AccountFunds);
    EXPECT_EQ(account.AvailableCredit, AccountState{}.AvailableCredit);
    EXPECT_TRUE(panes().login->isVisible());
    EXPECT_FALSE(centre().isVisible());
    // The avatar is enabled again and the customer service entry is Disabled, as after a fresh
    // build.
    EXPECT_TRUE(centre().avatar()->isEnabled());
    EXPECT_EQ(centre().avatarMenu()->entryState(5), SkinMenu::Disabled);
    EXPECT_EQ(prompter.messages.size(), 1u);  // only the question
    // The user centre now leads to the login pane.
    SelectNavigation(context, NavPane::Centre);
    EXPECT_TRUE(panes().login->isVisible());
    EXPECT_FALSE(centre().isVisible());
}

// After a logout and a login as another account, no pane shows anything of the first: every
// text a screen reader can read of every window is searched for the first account's values.
TEST_F(PersonalCentreTest, NothingOfTheFirstAccountShowsAfterALoginAsAnother) {
    LogIn(Level::EnterpriseFlagship);
    // Every pane is visited first so each has written the first account's values before the
    // logout.
    for (NavPane pane : {NavPane::Centre, NavPane::Recharge, NavPane::FundManagement,
                         NavPane::AccountRecords, NavPane::Statistics}) {
        SelectNavigation(context, pane);
    }
    transport.answer("zx.php", "成功");
    centre().LogOut();

    // The second account is the sample field list with some positions overwritten. Field positions
    // count from 1, so field 2 is index 1.
    QStringList second = SampleLoginFields(Level::EnterpriseFlagship);
    const struct {
        int field;  // from 1
        const char* value;
    } changes[] = {{2, "demo03"},
                   {4, "77.7"},
                   {7, "11.11"},
                   {9, "李四"},
                   {12, "6217000000000000999"},
                   {21, "上海分行"},
                   {34, "开门大吉"},
                   {35, "王经理"},
                   {36, "800099999"}};
    for (const auto& change : changes) {
        second[change.field - 1] = QString::fromUtf8(change.value);
    }
    FillAccount(second);
    ApplyAccountState(context);
    SetPaneSessionState(context, false);
    panes().login->hide();
    for (NavPane pane : {NavPane::Centre, NavPane::Recharge, NavPane::FundManagement,
                         NavPane::AccountRecords, NavPane::Statistics}) {
        SelectNavigation(context, pane);
    }

    QStringList shown;
    // Each top-level window and all of its children are searched, including hidden ones.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.append(top);
        for (QWidget* widget : widgets) {
            if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget)) {
                shown << face->text(QAccessible::Name) << face->text(QAccessible::Value)
                      << face->text(QAccessible::Description);
            }
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
                // Line edit texts are collected directly as well as through the accessible
                // interface.
                shown << edit->text();
            }
        }
    }
    const QString all = shown.join(QChar(u'\n'));
    // The first account's values include its card's last four digits and its funds both raw and
    // formatted, so a masked or formatted leftover is caught too.
    for (const char* first : {"demo02", "张三", "6222020200112233445", "3445", "4990.5", "4,990.50",
                              "318.75", "北京分行", "今天也要加油", "李经理", "800012345"}) {
        EXPECT_FALSE(all.contains(QString::fromUtf8(first))) << first;
    }
    // At least one value of the second account must show, so the search does not pass over panes
    // that show nothing at all.
    EXPECT_TRUE(all.contains(QStringLiteral("李四")) || all.contains(QStringLiteral("demo03")));
}

TEST_F(PersonalCentreTest, LogOutClosesTheAccountsOwnWindows) {
    LogIn(Level::EnterpriseFlagship);
    centre().OpenTasks();
    centre().OpenCustomerService();
    // Counts the visible FramelessWindow children of the main window; the two account windows are
    // expected among them.
    auto open = [this] {
        int shown = 0;
        for (QWidget* window : panes().mainWindow->findChildren<FramelessWindow*>()) {
            shown += window->isVisible() ? 1 : 0;
        }
        return shown;
    };
    // Both windows are open before the logout, so the zero afterwards shows that the logout closed
    // them.
    ASSERT_EQ(open(), 2);
    transport.answer("zx.php", "成功");
    centre().LogOut();
    EXPECT_EQ(open(), 0);
}

TEST_F(PersonalCentreTest, FailedLogOutKeepsTheUserLoggedIn) {
    const struct {
        const char* answer;
        std::string message;
    } cases[] = {{nullptr, kNetworkFailure}, {"失败", "失败"}, {"成功#<>#", "成功#<>#"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        transport = ScriptedTransport();
        prompter.messages.clear();
        LogIn(Level::EnterpriseStandard);
        if (c.answer != nullptr) {
            transport.answer("zx.php", c.answer);
        }
        centre().LogOut();
        // Two messages: the logout question and then the failure warning.
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.last()->text, QString::fromStdString(c.message));
        EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
        EXPECT_TRUE(account.LoggedIn);
        EXPECT_EQ(account.UserName, QStringLiteral("demo02"));
        EXPECT_TRUE(centre().isVisible());
        EXPECT_TRUE(centre().avatar()->isEnabled());
        // The entry stays Enabled because EnterpriseStandard counts as enterprise in LogIn.
        EXPECT_EQ(centre().avatarMenu()->entryState(5), SkinMenu::Enabled);
    }
}

TEST_F(PersonalCentreTest, MyInfoShowsTheHolderWithTheMobileNumberMasked) {
    LogIn();
    centre().ShowMyInfo();
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.last()->skinned);
    EXPECT_EQ(prompter.last()->title, QStringLiteral("我的信息"));
    EXPECT_EQ(prompter.last()->icon, MessageIcon::None);
    // The mobile number is shown with its last two digits replaced by asterisks, while the card
    // number is shown in full.
    EXPECT_EQ(prompter.last()->text,
              QStringLiteral("姓名：张三\r\n\r\n手机：138001380**\r\n\r\n银行：中国工商银行\r\n\r\n"
                             "卡号：6222020200112233445\r\n"));
}

// Adds a temporary folder for pictures handed to the stubbed file dialog; the folder is removed
// when the fixture is destroyed.
class ChangeAvatarTest : public PersonalCentreTest {
protected:
    // A picture file for the open-file dialog to give back.
    QString WritePicture(const char* name, const QColor& colour) {
        // A 40×20 picture that is not square, so the upload test can see it scaled to 100×100.
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = folder.filePath(QString::fromUtf8(name));
        // The format is chosen from the file suffix, so "blue.bmp" is written as a BMP.
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(ChangeAvatarTest, TheFileDialogAsksForPicturesAndCancelChangesNothing) {
    LogIn();
    const QImage before = AvatarShown();
    // No file names are queued, so the dialog gives nothing back, which acts as a cancel.
    centre().ChangeAvatar();
    ASSERT_EQ(prompter.fileRequests.size(), 1u);
    const auto& request = prompter.fileRequests.front();
    EXPECT_EQ(request.title, QStringLiteral("选择头像文件"));
    EXPECT_EQ(request.filter, QStringLiteral("图片文件(*.jpg *.bmp *.png *.gif)"));
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(transport.exchanges().empty());
    EXPECT_EQ(AvatarShown(), before);
}

TEST_F(ChangeAvatarTest, AFileThatIsNoPictureIsRefusedClearly) {
    LogIn();
    const QByteArray avatarBefore = account.Avatar;
    // Text written under a .png name, so the refusal must come from reading the content and not
    // from the suffix.
    QFile text(folder.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all");
    text.close();
    prompter.fileNames = {text.fileName()};
    centre().ChangeAvatar();
    ASSERT_EQ(prompter.messages.size(), 1u);
    // The refusal uses the system message box, not the skinned one, and it comes before any
    // upload.
    EXPECT_FALSE(prompter.last()->skinned);
    EXPECT_EQ(prompter.last()->systemIcon, SystemIcon::Warning);
    EXPECT_TRUE(prompter.last()->text.contains(QStringLiteral("不是可以读取的图片")));
    EXPECT_TRUE(transport.exchanges().empty());
    EXPECT_EQ(account.Avatar, avatarBefore);
}

TEST_F(ChangeAvatarTest, CancellingTheQuestionRestoresThePreviousAvatar) {
    LogIn();
    QImage previous(100, 100, QImage::Format_RGB32);
    previous.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    previous.save(&buffer, "PNG");
    account.Avatar = png;
    // The previous avatar is both stored and shown, so the restore can be checked in the account
    // and on screen.
    centre().ShowAvatar(png);

    prompter.fileNames = {WritePicture("red.png", Qt::red)};
    // The queued result cancels the system question about uploading the picture.
    prompter.systemResults = {SystemResult::Cancel};
    centre().ChangeAvatar();
    ASSERT_EQ(prompter.messages.size(), 1u);
    const auto& question = *prompter.last();
    EXPECT_FALSE(question.skinned);
    EXPECT_EQ(question.text, QStringLiteral("是否确认更改并上传新头像？"));
    EXPECT_EQ(question.title, QStringLiteral("提示"));
    EXPECT_EQ(question.systemIcon, SystemIcon::Information);
    EXPECT_EQ(question.systemButtons, SystemButtons::OkCancel);
    EXPECT_TRUE(transport.exchanges().empty());
    EXPECT_EQ(account.Avatar, png);
    // The center pixel is green again rather than the red of the chosen file.
    EXPECT_EQ(AvatarShown().pixelColor(50, 50), QColor(Qt::green));
}

TEST_F(ChangeAvatarTest, UploadsTheJpegUnsignedAndKeepsItWhateverTheAnswer) {
    const struct {
        const char* answer;  // null: network failure
        bool told;
    } cases[] = {{"成功", true}, {"头像格式不正确", false}, {"成功#<>#", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "network failure");
        transport = ScriptedTransport();
        prompter.messages.clear();
        LogIn();
        if (c.answer != nullptr) {
            transport.answer("touxiang.php", c.answer);
        }
        // Its green channel of 136 is far from 0 and 255, so it survives JPEG encoding within the
        // tolerance of 3.
        prompter.fileNames = {WritePicture("blue.bmp", QColor(0, 136, 255))};
        centre().ChangeAvatar();

        const auto exchanges = transport.exchangesWith("touxiang.php");
        ASSERT_EQ(exchanges.size(), 1u);
        // "zb_", user, password and the picture: four fields and no signature.
        const std::vector<std::string>& fields = exchanges.front().fields;
        ASSERT_EQ(fields.size(), 4u);
        EXPECT_EQ(fields[0], "zb_");
        EXPECT_EQ(fields[1], "demo02");
        EXPECT_EQ(fields[2], "secret");
        const QByteArray base64 = QByteArray::fromStdString(fields[3]);
        // The picture is sent as one base64 line with no line breaks.
        EXPECT_FALSE(base64.contains('\n'));
        const QByteArray jpeg = QByteArray::fromBase64(base64);
        // Re-encoding gives back the same text only if the standard alphabet with padding was
        // used.
        EXPECT_EQ(jpeg.toBase64(), base64);  // standard alphabet with padding
        // The bytes start with the JPEG start-of-image marker, whatever the chosen file's format.
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
        const QImage uploaded = Decode(jpeg);
        // The 40×20 source arrives scaled to the avatar's 100×100.
        ASSERT_EQ(uploaded.size(), QSize(100, 100));
        EXPECT_NEAR(uploaded.pixelColor(50, 50).green(), 136, 3);

        // The stored avatar is the uploaded JPEG even when the server refused it or could not be
        // reached.
        EXPECT_EQ(account.Avatar, jpeg);
        EXPECT_NEAR(AvatarShown().pixelColor(50, 50).green(), 136, 3);
        EXPECT_TRUE(centre().avatar()->isEnabled());
        // Only the question, and the confirmation of a "成功".
        ASSERT_EQ(prompter.messages.size(), c.told ? 2u : 1u);
        if (c.told) {
            EXPECT_EQ(prompter.last()->text, QStringLiteral("头像上传成功"));
            EXPECT_EQ(prompter.last()->title, QStringLiteral("提示"));
            EXPECT_EQ(prompter.last()->systemIcon, SystemIcon::Information);
        }
    }
}

TEST_F(PersonalCentreTest, ImageButtonsSwitchTheSubPanes) {
    LogIn();
    Panes& p = panes();
    // The five sub-panes that share the centre's content area; after each click exactly one of
    // them is visible.
    QWidget* subPanes[] = {p.fundsOverview, p.serviceOpening, p.upgrade, p.feature,
                           p.passwordChange};
    const struct {
        const char* name;
        SkinPictureButton* button;
        QWidget* shown;
    } cases[] = {
        {"修改密码", centre().passwordButton(), p.passwordChange},
        {"账户升级", centre().levelButton(), p.upgrade},
        {"我的特权", centre().privilegeButton(), p.feature},  // also hides the upgrade pane
        {"账户升级", centre().levelButton(), p.upgrade},
        {"修改密码", centre().passwordButton(), p.passwordChange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(c.button, Qt::LeftButton);
        for (QWidget* pane : subPanes) {
            EXPECT_EQ(pane->isVisible(), pane == c.shown) << pane->metaObject()->className();
        }
    }
    EXPECT_TRUE(prompter.messages.empty());
}

// The sidebar is made when the centre is first shown; a sub-pane shown before then still covers
// the ends of the sidebar's rules that reach under it.
TEST_F(PersonalCentreTest, ASubPaneShownEarlierCoversTheEndsOfTheSidebarRules) {
    BuildWindows();
    QWidget* feature = panes().feature;
    feature->show();
    centre().show();
    ASSERT_TRUE(feature->isVisible());
    // Points just right of the sidebar where its rules end. The topmost child there must be the
    // feature pane or one of its descendants.
    for (const QPoint& at : {QPoint(183, 34), QPoint(185, 221)}) {
        SCOPED_TRACE(::testing::Message() << at.x() << "," << at.y());
        QWidget* top = centre().childAt(at);
        EXPECT_TRUE(top == feature || feature->isAncestorOf(top));
    }
}

TEST_F(PersonalCentreTest, UpgradeOpensTheServiceForTheFreeLevelAndStopsAtTheTop) {
    // At the free level, the upgrade request shows the service opening pane and not the upgrade
    // pane.
    LogIn(Level::Personal);
    centre().ShowCentreSubPane(PersonalCentrePane::SubPane::Upgrade);
    EXPECT_TRUE(panes().serviceOpening->isVisible());
    EXPECT_FALSE(panes().upgrade->isVisible());
    EXPECT_FALSE(panes().fundsOverview->isVisible());

    // Logging in again at the top level makes the level button show an information message instead
    // of switching panes.
    LogIn(Level::EnterpriseFlagship);
    QTest::mouseClick(centre().levelButton(), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.last()->text,
              QStringLiteral("您已经为最高级别,享受系统的所有功能与最高特权服务"));
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Information);
    EXPECT_TRUE(prompter.last()->title.isEmpty());
    // The funds overview stays visible and the level button stays enabled after that message.
    EXPECT_TRUE(panes().fundsOverview->isVisible());
    EXPECT_FALSE(panes().upgrade->isVisible());
    EXPECT_TRUE(centre().levelButton()->isEnabled());
}

TEST_F(PersonalCentreTest, TaskButtonAndCustomerServiceEntryOpenTheirWindows) {
    LogIn(Level::EnterpriseFlagship);
    QTest::mouseClick(centre().taskButton(), Qt::LeftButton);
    centre().OpenCustomerService();
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Counts visible top-level widgets of one class, matched by its full class name.
    const auto count = [&windows](const char* className) {
        return std::count_if(windows.begin(), windows.end(), [className](QWidget* w) {
            return w->inherits(className) && w->isVisible();
        });
    };
    EXPECT_EQ(count("velmora::TaskWindow"), 1);
    EXPECT_EQ(count("velmora::CustomerServiceWindow"), 1);
    for (QWidget* w : windows) {
        if (w->inherits("velmora::TaskWindow") || w->inherits("velmora::CustomerServiceWindow")) {
            // Both windows are modeless and parented to the main window.
            EXPECT_FALSE(w->isModal());
            EXPECT_EQ(w->parentWidget(), panes().mainWindow);
        }
    }
}

}  // namespace
}  // namespace velmora::testing
