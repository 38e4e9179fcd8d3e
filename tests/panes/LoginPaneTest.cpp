/*
 * Exercises the login pane against real windows built by the fixture, a scripted transport that
 * answers by endpoint name, and a prompter that records messages instead of showing them. The
 * helpers fill both boxes and click with real mouse events, so each test runs the path a user
 * would: checking the input, sending fields joined by the separator, reading the answer, then
 * showing a message box or the personal centre. Most tests share the fixture's pane and account
 * record. Two build a standalone pane with its own context so they can watch the transport or
 * count file fetches.
 */
#include <QBuffer>
#include <QPushButton>
#include <QTest>

#include "ClientFixture.h"
#include "account/AccountBox.h"
#include "account/LoginPane.h"
#include "account/PasswordRecoveryPane.h"
#include "account/RegisterPane.h"
#include "centre/FundsOverviewPane.h"
#include "centre/PersonalCentrePane.h"
#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "protocol/Version.h"
#include "recharge/RechargePane.h"
#include "ui/Artwork.h"
#include "ui/HintEdit.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// Text expected when the answer comes back empty, as the last refusal case shows.
const QString kNetworkFailure = QStringLiteral("网络原因导致数据传输失败,请检查网络并在稍后重试");
// Colour a box's text has while it shows its placeholder; kTypingColour is the colour once the box
// has the focus.
const QColor kHintColour(192, 192, 192);
const QColor kTypingColour(96, 96, 96);

// Builds an answer body the way the client splits one, with fields separated by "#<>#": {"a","b"}
// becomes "a#<>#b", encoded as UTF-8.
std::string Joined(const QStringList& fields) {
    return fields.join(QStringLiteral("#<>#")).toStdString();
}

QByteArray PngOf(const QColor& colour) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class LoginPaneTest : public ClientFixture {
protected:
    // The main window is made active because hasFocus only reports true inside the active window,
    // and the focus tests depend on it.
    void SetUp() override {
        BuildWindows();
        QApplication::setActiveWindow(window.get());
    }

    LoginPane& pane() { return *panes().login; }
    HintEdit* user() { return pane().userNameBox(); }
    HintEdit* password() { return pane().passwordBox(); }

    // Sets the stored values directly rather than typing them, so no focus or key events are
    // involved.
    void Fill(const QString& name, const QString& secret) {
        user()->setValue(name);
        password()->setValue(secret);
    }

    // Clicks at the centre of the control's own rect, so a real press and release reach the
    // widget.
    void Click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    // One answer is queued for the login endpoint before the click, because the scripted transport
    // only replies with what was queued.
    void LogInWith(const QStringList& answer, const QString& name = QStringLiteral("demo02")) {
        transport.answer("denglu.php", Joined(answer));
        Fill(name, QStringLiteral("secret1"));
        Click(pane().loginButton());
    }
};

TEST_F(LoginPaneTest, LaysOutTheBoxesButtonsAndTitle) {
    pane().smallButton()->setFocus();  // no box has the focus
    // Frames sit 60 pixels apart (156 then 216), with the login button 64 pixels below the
    // password frame at 280.
    EXPECT_EQ(pane().userNameFrame()->geometry(), QRect(216, 156, 303, 32));
    EXPECT_EQ(pane().passwordFrame()->geometry(), QRect(216, 216, 303, 32));

    SkinLabel* title = pane().titleLabel();
    EXPECT_EQ(title->geometry(), QRect(216, 104, 304, 32));
    EXPECT_EQ(title->text(), QStringLiteral("Velmora系统 -- 登录"));
    EXPECT_EQ(title->textColour(), QColor(128, 128, 128, 200));
    EXPECT_EQ(title->style().fontFamily, QStringLiteral("微软雅黑"));
    EXPECT_EQ(title->style().pixelSize, 18);

    SkinPictureButton* login = pane().loginButton();
    EXPECT_EQ(login->geometry(), QRect(216, 280, 303, 32));
    EXPECT_EQ(login->text(), QStringLiteral("登录系统"));
    EXPECT_EQ(login->textColour(), QColor(Qt::white));
    EXPECT_EQ(login->style().fontFamily, QStringLiteral("微软雅黑"));
    EXPECT_EQ(login->style().pixelSize, 13);
    // Hot and pressed equal normal, so the login button keeps one picture in every state.
    EXPECT_EQ(login->style().hot, login->style().normal);
    EXPECT_EQ(login->style().pressed, login->style().normal);
    EXPECT_EQ(login->cursor().shape(), Qt::PointingHandCursor);

    EXPECT_EQ(pane().smallButton()->geometry(), QRect(192, 288, 16, 16));
    EXPECT_TRUE(pane().smallButton()->text().isEmpty());
    EXPECT_EQ(pane().registerLink()->text(), QStringLiteral("立即注册"));
    EXPECT_EQ(pane().recoveryLink()->text(), QStringLiteral("找回密码"));

    // With the focus on neither box, each shows its placeholder unmasked in the hint colour.
    EXPECT_EQ(user()->text(), QStringLiteral("用户名"));
    EXPECT_EQ(password()->text(), QStringLiteral("登录密码"));
    for (HintEdit* box : {user(), password()}) {
        EXPECT_TRUE(box->showsHint());
        EXPECT_EQ(box->echoMode(), QLineEdit::Normal);  // the placeholder is readable
        EXPECT_EQ(box->palette().color(QPalette::Text), kHintColour);
    }
    EXPECT_EQ(pane().userNameFrame()->frameColour(), QColor(192, 192, 192));
}

TEST_F(LoginPaneTest, PlaceholdersColoursAndMaskingFollowTheFocus) {
    // Focusing an empty box removes the placeholder, switches to the typing colour and recolours
    // its frame.
    user()->setFocus();
    ASSERT_TRUE(user()->hasFocus());
    EXPECT_TRUE(user()->text().isEmpty());
    EXPECT_EQ(user()->palette().color(QPalette::Text), kTypingColour);
    EXPECT_EQ(pane().userNameFrame()->frameColour(), QColor(255, 168, 255));

    // The password box masks as soon as it gets the focus, even while it is still empty.
    password()->setFocus();
    EXPECT_EQ(user()->text(), QStringLiteral("用户名"));
    EXPECT_EQ(user()->palette().color(QPalette::Text), kHintColour);
    EXPECT_EQ(pane().userNameFrame()->frameColour(), QColor(192, 192, 192));
    EXPECT_EQ(pane().passwordFrame()->frameColour(), QColor(255, 168, 255));
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);

    QTest::keyClicks(password(), QStringLiteral("abc"));
    user()->setFocus();
    EXPECT_EQ(password()->value(), QStringLiteral("abc"));
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);  // typed text stays masked

    // Once the password box is emptied and left, its placeholder comes back with echo mode Normal
    // so it can be read.
    password()->setFocus();
    password()->clear();
    user()->setFocus();
    EXPECT_EQ(password()->text(), QStringLiteral("登录密码"));
    EXPECT_EQ(password()->echoMode(), QLineEdit::Normal);
}

// Tab only cycles between the two boxes: from the password box it returns to the user box rather
// than moving to a button.
TEST_F(LoginPaneTest, TabMovesBetweenTheTwoBoxes) {
    user()->setFocus();
    QTest::keyClick(user(), Qt::Key_Tab);
    EXPECT_TRUE(password()->hasFocus());
    QTest::keyClick(password(), Qt::Key_Tab);
    EXPECT_TRUE(user()->hasFocus());
}

TEST_F(LoginPaneTest, EnterInEitherBoxAndTheSmallButtonStartTheLogin) {
    // A refusal leaves the pane open, so the same pane can start the login three times and the
    // count rises by one each time.
    transport.answer("denglu.php", "登录失败");
    Fill(QStringLiteral("demo02"), QStringLiteral("secret1"));
    user()->setFocus();
    QTest::keyClick(user(), Qt::Key_Return);
    EXPECT_EQ(transport.count("denglu.php"), 1u);

    password()->setFocus();
    // The refusal emptied the password box, so typing here gives exactly "secret1" rather than
    // appending to the old value.
    QTest::keyClicks(password(), QStringLiteral("secret1"));
    QTest::keyClick(password(), Qt::Key_Enter);
    EXPECT_EQ(transport.count("denglu.php"), 2u);

    // The second refusal emptied the password again, so it is refilled before the small button is
    // clicked.
    password()->setValue(QStringLiteral("secret1"));
    Click(pane().smallButton());
    EXPECT_EQ(transport.count("denglu.php"), 3u);
}

TEST_F(LoginPaneTest, AnEmptyBoxOrAPlaceholderIsFocusedAndNothingIsSent) {
    const struct {
        const char* name;
        const char* password;
        bool userFocused;
    } cases[] = {
        {"", "", true},
        {"用户名", "secret1", true},  // typed text equal to the placeholder counts as empty
        {"demo02", "", false},
        {"demo02", "登录密码", false},  // a password equal to its placeholder cannot be used
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.password);
        // Focus is moved off both boxes first, so the check below proves that the pane itself
        // moved the focus.
        pane().smallButton()->setFocus();
        Fill(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        Click(pane().loginButton());
        // No exchange of any kind is made, and the empty prompter shows that the refusal is
        // silent.
        EXPECT_EQ(transport.exchanges().size(), 0u);
        EXPECT_TRUE((c.userFocused ? user() : password())->hasFocus());
        EXPECT_TRUE(prompter.messages.empty());
    }
}

TEST_F(LoginPaneTest, SendsNameAndPasswordAsTypedWithVersionAndSignature) {
    // The password keeps its space and non-ASCII characters, proving that the fields are sent
    // exactly as typed.
    transport.answer("denglu.php", "登录失败");
    Fill(QStringLiteral("demo02"), QStringLiteral("Pa ss密码"));
    Click(pane().loginButton());
    const auto sent = transport.exchangesWith("denglu.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:9523/denglu.php");
    EXPECT_EQ(sent[0].method, "POST");
    const std::string version(ClientVersion);
    // The signature covers the first five fields joined with the separator and is appended to them
    // as the sixth field.
    const std::string message = "zb_#<>#demo02#<>#Pa ss密码#<>#" + version + "#<>#PC";
    const std::vector<std::string> expected = {"zb_",   "demo02", "Pa ss密码",
                                               version, "PC",     SignRequest(message)};
    EXPECT_EQ(sent[0].fields, expected);
}

TEST_F(LoginPaneTest, EachRefusalShowsItsBoxAndGivesTheButtonsBack) {
    const struct {
        const char* answer;
        QString text;
        QString title;
        int icon;
        bool passwordEmptied;
    } cases[] = {
        {"版本不正确", QStringLiteral("版本不正确，请到官方网站下载最新版本"), QString(),
         MessageIcon::Error, false},
        {"登录失败", QStringLiteral("用户名或密码有误,请确认后重新登录"),
         QStringLiteral("登录失败"), MessageIcon::Warning, true},
        {"账户已冻结,请联系客服", QStringLiteral("账户已冻结,请联系客服"),
         QStringLiteral("登录失败"), MessageIcon::Warning, true},
        {"", kNetworkFailure, QStringLiteral("登录失败"), MessageIcon::Warning, false},
    };
    // All answers are queued up front in order, so each click takes the next one and the final
    // count equals the number of cases.
    for (const auto& c : cases) {
        transport.answer("denglu.php", c.answer);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Messages are cleared each round so that exactly one message can be required per answer.
        prompter.messages.clear();
        pane().smallButton()->setFocus();
        Fill(QStringLiteral("demo02"), QStringLiteral("secret1"));
        Click(pane().loginButton());
        ASSERT_EQ(prompter.messages.size(), 1u);
        const auto& shown = prompter.messages[0];
        EXPECT_TRUE(shown.skinned);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.icon, c.icon);
        EXPECT_EQ(shown.buttons, MessageButtons::Ok);
        EXPECT_TRUE(pane().loginButton()->isEnabled());
        EXPECT_TRUE(pane().smallButton()->isEnabled());
        EXPECT_EQ(user()->value(), QStringLiteral("demo02"));
        // The version refusal and the empty answer keep the password, while the two credential
        // refusals empty it and give it the focus.
        EXPECT_EQ(password()->value().isEmpty(), c.passwordEmptied);
        if (c.passwordEmptied) {
            EXPECT_TRUE(password()->hasFocus());
        }
        EXPECT_FALSE(account.LoggedIn);
        EXPECT_TRUE(pane().isVisible());
    }
    EXPECT_EQ(transport.count("denglu.php"), std::size(cases));
}

// A field holding the separator would be split on the other side, so the pane refuses it before
// any exchange and leaves both buttons usable.
TEST_F(LoginPaneTest, AFieldHoldingTheSeparatorIsRefusedBeforeSending) {
    Fill(QStringLiteral("demo02"), QStringLiteral("se#<>#cret"));
    Click(pane().loginButton());
    EXPECT_TRUE(transport.exchanges().empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, FieldNotCarriedMessage);
    EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(pane().loginButton()->isEnabled());
    EXPECT_TRUE(pane().smallButton()->isEnabled());
}

// A transport that notes whether the two login buttons were usable while the answer was read.
class WatchingTransport final : public Transport {
public:
    // Login calls this synchronously, so reading the buttons here sees their state in the middle
    // of the exchange; the refusal comes back GBK-encoded, as the client reads answers.
    std::string HttpTransport(const HttpRequest&, ExchangeNotes*, const CancelFlag*) override {
        buttonsDisabled = !pane->loginButton()->isEnabled() && !pane->smallButton()->isEnabled();
        return Utf8ToGbk("登录失败");
    }
    // A refusal needs no file fetch, so an empty body is enough here.
    std::string FetchUrl(const std::string&, const CancelFlag*) override { return {}; }
    LoginPane* pane = nullptr;
    bool buttonsDisabled = false;
};

TEST_F(LoginPaneTest, BothButtonsAreDisabledWhileTheAnswerIsRead) {
    WatchingTransport watching;
    // Given an empty panes entry, the standalone pane uses none of the fixture's windows, and
    // Login is called directly instead of through a click.
    ClientContext own{account, context.endpoints, watching, prompter, clock, {}};
    LoginPane standalone(own, nullptr, QRect(8, 133, 886, 477));
    watching.pane = &standalone;
    standalone.userNameBox()->setValue(QStringLiteral("demo02"));
    standalone.passwordBox()->setValue(QStringLiteral("secret1"));
    standalone.Login();
    EXPECT_TRUE(watching.buttonsDisabled);
    // Once the answer has been handled, the buttons are usable again.
    EXPECT_TRUE(standalone.loginButton()->isEnabled());
}

TEST_F(LoginPaneTest, ASuccessfulLoginFillsTheRecordAndShowsThePersonalCentre) {
    QStringList answer = SampleLoginFields(Level::EnterpriseCustom);
    answer[0] = QStringLiteral("欢迎,登录成功");  // the marker counts wherever it stands
    panes().recharge->show();                     // a pane the user opened while logged out
    // Success hides this pane, shows the personal centre with the funds overview, closes the
    // recharge pane the user had opened and selects navigation button 1.
    LogInWith(answer);

    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(account.LoggedIn);
    EXPECT_EQ(account.UserName, QStringLiteral("demo02"));
    EXPECT_EQ(account.LoginPassword, QStringLiteral("secret1"));
    EXPECT_EQ(account.LevelName, Level::EnterpriseCustom);
    EXPECT_EQ(account.AccountFunds, 4990.5_yuan);
    EXPECT_EQ(account.ServiceManagerQq, QStringLiteral("800012345"));

    EXPECT_FALSE(pane().isVisible());
    EXPECT_TRUE(panes().personalCentre->isVisible());
    EXPECT_TRUE(panes().fundsOverview->isVisible());
    EXPECT_FALSE(panes().recharge->isVisible());
    EXPECT_EQ(panes().mainWindow->selectedButton(), 1);

    // The boxes are empty again and show their placeholders; the buttons are usable.
    EXPECT_EQ(user()->text(), QStringLiteral("用户名"));
    EXPECT_EQ(password()->text(), QStringLiteral("登录密码"));
    EXPECT_TRUE(pane().loginButton()->isEnabled());
    EXPECT_TRUE(pane().smallButton()->isEnabled());
}

// A switch of "1" fetches zb_<name>.a from the file server (zb_demo02.a for demo02), and a missing
// file leaves Avatar empty without stopping the login; "0" or an empty switch uses the built-in
// picture and fetches nothing.
TEST_F(LoginPaneTest, TheAvatarComesFromTheFileServerOrIsTheBuiltInOne) {
    const QByteArray png = PngOf(Qt::red);
    const struct {
        const char* avatarSwitch;
        bool fileThere;
        QByteArray expected;
        bool fetched;
    } cases[] = {
        {"1", true, png, true},
        {"1", false, QByteArray(), true},  // no file: the login goes on without a picture
        {"0", true, DefaultAvatarPng(), false},
        {"", true, DefaultAvatarPng(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("switch ") + c.avatarSwitch + (c.fileThere ? " file" : ""));
        // A fresh transport and a reset account in every round keep each case's fetch list and
        // LoggedIn state free of the previous round.
        ScriptedTransport fresh;
        ClientContext own{account, context.endpoints, fresh, prompter, clock, context.panes};
        account = AccountState();
        LoginPane login(own, nullptr, QRect(8, 133, 886, 477));
        QStringList answer = SampleLoginFields();
        // Index 32 of the sample answer carries the avatar switch.
        answer[32] = QString::fromUtf8(c.avatarSwitch);
        fresh.answer("denglu.php", Joined(answer));
        if (c.fileThere) {
            fresh.fetchAnswer("http://127.0.0.1:222/zb_demo02.a", png.toStdString());
        }
        login.userNameBox()->setValue(QStringLiteral("demo02"));
        login.passwordBox()->setValue(QStringLiteral("secret1"));
        login.Login();
        ASSERT_TRUE(account.LoggedIn);
        EXPECT_EQ(account.Avatar, c.expected);
        const std::vector<std::string> expectedFetches =
            c.fetched ? std::vector<std::string>{"http://127.0.0.1:222/zb_demo02.a"}
                      : std::vector<std::string>{};
        EXPECT_EQ(fresh.fetches(), expectedFetches);
        // The personal centre shows some picture even when Avatar stays empty.
        EXPECT_FALSE(panes().personalCentre->avatar()->pixmap().isNull());
    }
}

TEST_F(LoginPaneTest, TheCustomerServiceEntryIsOpenToEnterpriseLevelsOnly) {
    const struct {
        QString level;
        int state;
    } cases[] = {
        {Level::Personal, SkinMenu::Disabled},
        {Level::Professional, SkinMenu::Disabled},
        {Level::EnterpriseStandard, SkinMenu::Enabled},
        {Level::EnterpriseCustom, SkinMenu::Enabled},
        {Level::EnterpriseFlagship, SkinMenu::Enabled},
    };
    for (const auto& c : cases) {
        transport.answer("denglu.php", Joined(SampleLoginFields(c.level)));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        // Success hides the pane and sets LoggedIn, so both are reset before each round.
        account.LoggedIn = false;
        pane().show();
        Fill(QStringLiteral("demo02"), QStringLiteral("secret1"));
        Click(pane().loginButton());
        ASSERT_TRUE(account.LoggedIn);
        EXPECT_EQ(panes().personalCentre->avatarMenu()->entryState(
                      PersonalCentrePane::CustomerServiceEntry),
                  c.state);
    }
}

TEST_F(LoginPaneTest, AnEchoedNameInAnotherLetterCaseEndsTheProgram) {
    QStringList answer = SampleLoginFields();
    // The echoed name differs from the typed demo02 only in letter case, which is enough to end
    // the program.
    answer[1] = QStringLiteral("Demo02");
    LogInWith(answer);
    EXPECT_EQ(prompter.endRequests, 1);
    EXPECT_FALSE(account.LoggedIn);
    // The stored password is cleared and the personal centre never appears, so a mismatched echo
    // leaves no login behind.
    EXPECT_TRUE(account.LoginPassword.isEmpty());
    EXPECT_FALSE(panes().personalCentre->isVisible());
}

TEST_F(LoginPaneTest, LinksOpenRegistrationAndPasswordRecovery) {
    // The register link swaps this pane for the registration pane inside the same window.
    Click(pane().registerLink());
    EXPECT_TRUE(panes().registration->isVisible());
    EXPECT_FALSE(pane().isVisible());

    pane().show();
    Click(pane().recoveryLink());
    // Password recovery instead opens as a separate, non-modal top-level child of the main window,
    // and exactly one is created.
    const auto windows = window->findChildren<PasswordRecoveryPane*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[0]->isWindow());
    EXPECT_FALSE(windows[0]->isModal());
    // Waits for the recovery pane's fetch to finish, so the test does not end while it is still
    // under way.
    QTRY_VERIFY(!windows[0]->fetchRunning());
}

}  // namespace
}  // namespace velmora::testing
