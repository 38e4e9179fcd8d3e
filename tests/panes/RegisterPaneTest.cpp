/*
 * Tests drive the registration pane through the shared fixture, which builds the windows and
 * records what the transport sent and what the prompter was asked to show. Each test fills the
 * pane's six HintEdit boxes, clicks with QTest and then reads the recorded exchanges and messages.
 * The tests cover the layout, the order of the local field checks, the confirmation question, each
 * server answer for registration and for the SMS code, the countdown and the links. Transport
 * answers are queued per script name and used in order. Loops clear prompter.messages at the start
 * of each row, because the prompter is fixture state shared by every row.
 */
#include <QTest>
#include <QTimer>

#include "ClientFixture.h"
#include "account/AccountBox.h"
#include "account/LoginPane.h"
#include "account/PasswordRecoveryPane.h"
#include "account/RegisterPane.h"
#include "protocol/Message.h"
#include "ui/HintEdit.h"
#include "ui/SkinLabel.h"
#include "ui/SkinLinkLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

const QString kNetworkFailure = QStringLiteral("网络原因导致数据传输失败,请检查网络并在稍后重试");
// Idle caption of the code button; while a code is pending the countdown replaces it with the
// remaining seconds, and it comes back when the countdown ends.
const QString kCodeCaption = QStringLiteral("获取验证码");

class RegisterPaneTest : public ClientFixture {
public:
    // The login pane is hidden so that only the registration pane is on screen.
    void SetUp() override {
        BuildWindows();
        panes().login->hide();
        pane().show();
        // The window is made active so that setFocus calls take effect and the hasFocus assertions
        // can pass.
        QApplication::setActiveWindow(window.get());
    }

    // Each accessor reads through pane(), so it returns the HintEdit inside that AccountBox frame
    // of the fixture's pane.
    RegisterPane& pane() { return *panes().registration; }
    HintEdit* user() { return pane().userNameFrame()->edit(); }
    HintEdit* password() { return pane().passwordFrame()->edit(); }
    HintEdit* payment() { return pane().paymentPasswordFrame()->edit(); }
    HintEdit* realName() { return pane().realNameFrame()->edit(); }
    HintEdit* mobile() { return pane().mobileFrame()->edit(); }
    HintEdit* code() { return pane().smsCodeFrame()->edit(); }

    // Clicks the centre of the control with no modifiers; a disabled control ignores the click,
    // which the countdown test relies on.
    void Click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    // A registration that passes every check.
    void FillValid() {
        user()->setValue(QStringLiteral("newuser7"));
        password()->setValue(QStringLiteral("pass1234"));
        payment()->setValue(QStringLiteral("paypass99"));
        realName()->setValue(QStringLiteral("王小明"));
        mobile()->setValue(QStringLiteral("13812345678"));
        code()->setValue(QStringLiteral("561129"));
    }

    // Sends a code successfully: the countdown runs.
    void SendCode() {
        // The success answer is queued before the click, so the countdown starts. Messages are
        // cleared afterwards so later assertions see only their own.
        transport.answer("zcyzm.php", "发送成功");
        mobile()->setValue(QStringLiteral("13812345678"));
        Click(pane().codeButton());
        prompter.messages.clear();
    }
};

TEST_F(RegisterPaneTest, LaysOutSixBoxesWithTheirPlaceholdersAndMasks) {
    // Without this, a focused box would drop its placeholder, and a password box would switch to
    // Password echo, failing the text and echo checks below.
    pane().setFocus();  // no box has the focus
    const struct {
        AccountBox* frame;
        QRect geometry;
        const char* hint;
        bool masked;
    } boxes[] = {
        {pane().userNameFrame(), {200, 54, 303, 32}, "用户名", false},
        {pane().passwordFrame(), {200, 114, 303, 32}, "密码", true},
        {pane().paymentPasswordFrame(), {200, 178, 303, 32}, "支付密码", true},
        {pane().realNameFrame(), {200, 242, 303, 32}, "姓名", false},
        {pane().mobileFrame(), {200, 306, 216, 32}, "手机号", false},
        {pane().smsCodeFrame(), {200, 368, 152, 32}, "短信验证码", false},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.hint);
        EXPECT_EQ(b.frame->geometry(), b.geometry);
        EXPECT_EQ(b.frame->edit()->text(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.frame->edit()->isMasked(), b.masked);
        EXPECT_EQ(b.frame->edit()->echoMode(), QLineEdit::Normal);  // placeholder in clear
        EXPECT_FALSE(b.frame->currentIcon().isNull());
    }
    // The mobile box ends at 200 + 216 = 416, so the code button starts 5 pixels to its right on
    // the same row.
    EXPECT_EQ(pane().codeButton()->geometry(), QRect(421, 306, 82, 32));
    EXPECT_EQ(pane().codeButton()->text(), kCodeCaption);
    // The code box ends at 200 + 152 = 352, and the register button sits at 360 on that row.
    EXPECT_EQ(pane().registerButton()->geometry(), QRect(360, 367, 144, 32));
    EXPECT_EQ(pane().registerButton()->text(), QStringLiteral("注册"));
    for (SkinPictureButton* button : {pane().codeButton(), pane().registerButton()}) {
        EXPECT_EQ(button->textColour(), QColor(Qt::white));
        EXPECT_EQ(button->style().fontFamily, QStringLiteral("微软雅黑"));
        EXPECT_EQ(button->style().pixelSize, 13);
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(pane().agreementText()->geometry().topLeft(), QPoint(200, 418));
    EXPECT_EQ(pane().agreementText()->text(), QStringLiteral("点击注册即表示您已阅读并同意"));
    EXPECT_EQ(pane().agreementText()->textColour(), QColor(96, 96, 96));
    EXPECT_EQ(pane().agreementLink()->geometry().topLeft(), QPoint(380, 418));
    EXPECT_EQ(pane().agreementLink()->text(), QStringLiteral("<注册协议>"));
    EXPECT_EQ(pane().agreementLink()->textColour(), QColor(0, 136, 255));
    EXPECT_EQ(pane().agreementLink()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(pane().loginLink()->text(), QStringLiteral("立即登录"));
    EXPECT_EQ(pane().recoveryLink()->text(), QStringLiteral("找回密码"));
    // At the start no code is pending, so the mobile box can still be edited.
    EXPECT_FALSE(pane().countdown()->isActive());
    EXPECT_FALSE(pane().mobileFrame()->isLocked());
}

// A password box uses Password echo while focused and after it holds typed text, even once focus
// leaves. An empty payment box that loses focus shows its placeholder again in Normal echo. The
// frame colour shows focus: (255,168,255) while focused, (192,192,192) when not.
TEST_F(RegisterPaneTest, PasswordBoxesAreMaskedWhileFocusedOrHoldingText) {
    password()->setFocus();
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pane().passwordFrame()->frameColour(), QColor(255, 168, 255));
    QTest::keyClicks(password(), QStringLiteral("abcd"));
    payment()->setFocus();
    EXPECT_EQ(password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pane().passwordFrame()->frameColour(), QColor(192, 192, 192));
    user()->setFocus();
    EXPECT_EQ(payment()->text(), QStringLiteral("支付密码"));
    EXPECT_EQ(payment()->echoMode(), QLineEdit::Normal);
}

// Each row starts from FillValid and then changes only the user name, password and payment
// password. The checks run in box order, and an empty box is refused silently with the focus moved
// to it. In the "pass"/"pass" row the payment password has only 4 characters, under its 6 minimum,
// yet the message shown is the equality one, so equality is tested before the payment length. The
// 21-character payment password exceeds the limit of 20. A capital letter is refused in a
// password, while a capital in the user name is lowered instead.
TEST_F(RegisterPaneTest, FieldChecksRefuseInOrderWithTheirMessages) {
    const struct {
        const char* user;
        const char* password;
        const char* payment;
        const char* message;  // empty: refused without a message
        int focused;          // 0 user name, 1 password, 2 payment password
    } cases[] = {
        {"", "pass1234", "paypass99", "", 0},
        {"abc", "pass1234", "paypass99", "账号长度应在4-16位之间", 0},
        {"abcdefghijklmnopq", "pass1234", "paypass99", "账号长度应在4-16位之间", 0},
        {"ab_c1", "pass1234", "paypass99", "账号只能是由数字或字母组成 不能包含特殊符号或汉字", 0},
        {"张三1", "pass1234", "paypass99", "账号只能是由数字或字母组成 不能包含特殊符号或汉字", 0},
        {"一", "pass1234", "paypass99", "账号长度应在4-16位之间", 0},  // 2 bytes
        {"newuser7", "", "paypass99", "", 1},
        {"newuser7", "abc", "paypass99", "密码长度不能小于4位或大于20位", 1},
        {"newuser7", "Pass1234", "paypass99", "密码只能是由数字或字母组成 不能包含特殊符号或汉字",
         1},
        {"newuser7", "密码密码", "paypass99", "密码只能是由数字或字母组成 不能包含特殊符号或汉字",
         1},  // 8 bytes: the length passes, the characters do not
        {"newuser7", "pass1234", "", "", 2},
        {"newuser7", "pass", "pass", "为了您的账户安全,登录密码与支付密码不能相同", 2},
        {"newuser7", "pass1234", "pay12", "支付密码长度不能小于6位或大于20位", 2},
        {"newuser7", "pass1234", "pay12345678901234567x", "支付密码长度不能小于6位或大于20位", 2},
        {"newuser7", "pass1234", "Pay12345",
         "支付密码只能是由数字或字母组成 不能包含特殊符号或汉字", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.password + " / " + c.payment);
        prompter.messages.clear();
        FillValid();
        // Focus is cleared first so the check reflects where the refusal put it, not where the
        // previous row left it.
        pane().setFocus();
        user()->setValue(QString::fromUtf8(c.user));
        password()->setValue(QString::fromUtf8(c.password));
        payment()->setValue(QString::fromUtf8(c.payment));
        Click(pane().registerButton());
        // An empty expected message means the refusal shows no box at all.
        if (*c.message == '\0') {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Warning);
            EXPECT_TRUE(prompter.messages[0].title.isEmpty());
        }
        HintEdit* boxes[] = {user(), password(), payment()};
        EXPECT_TRUE(boxes[c.focused]->hasFocus());
    }
    // No row reaches the transport, so every one of these checks runs before any exchange.
    EXPECT_TRUE(transport.exchanges().empty());
}

// The queued answer is a refusal, so the exchange completes without closing the pane. The box
// itself is rewritten in lower case, and field 1 of the request carries the lowered name.
TEST_F(RegisterPaneTest, AUserNameInCapitalsIsSentInLowerCase) {
    transport.answer("zhuce.php", "验证码不正确");
    FillValid();
    user()->setValue(QStringLiteral("NewUser7"));
    Click(pane().registerButton());
    EXPECT_EQ(user()->text(), QStringLiteral("newuser7"));
    const auto sent = transport.exchangesWith("zhuce.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields[1], "newuser7");
}

// The blank and placeholder real-name rows, where the box shows its own hint, are both refused
// silently. The mobile must have exactly 11 characters, so 10 and 12 fail, and the code exactly 6,
// so 5 and 7 fail. These refusals come before the question, so it is never asked.
TEST_F(RegisterPaneTest, NameMobileAndCodeAreCheckedBeforeTheQuestion) {
    const struct {
        const char* realName;
        const char* mobile;
        const char* code;
        const char* message;
        // Member-function pointer, called on the fixture when the assertion runs.
        HintEdit* (RegisterPaneTest::*focused)();
    } cases[] = {
        {"", "13812345678", "561129", "", &RegisterPaneTest::realName},
        {"姓名", "13812345678", "561129", "", &RegisterPaneTest::realName},
        {"王小明", "", "561129", "", &RegisterPaneTest::mobile},
        {"王小明", "1381234567", "561129", "请输入正确的手机号", &RegisterPaneTest::mobile},
        {"王小明", "138123456789", "561129", "请输入正确的手机号", &RegisterPaneTest::mobile},
        {"王小明", "13812345678", "", "", &RegisterPaneTest::code},
        {"王小明", "13812345678", "56112", "请输入正确的短信验证码", &RegisterPaneTest::code},
        {"王小明", "13812345678", "5611290", "请输入正确的短信验证码", &RegisterPaneTest::code},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.realName) + " / " + c.mobile + " / " + c.code);
        prompter.messages.clear();
        FillValid();
        pane().setFocus();
        realName()->setValue(QString::fromUtf8(c.realName));
        mobile()->setValue(QString::fromUtf8(c.mobile));
        code()->setValue(QString::fromUtf8(c.code));
        Click(pane().registerButton());
        if (*c.message == '\0') {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Warning);
        }
        EXPECT_TRUE((this->*c.focused)()->hasFocus());
        // A local refusal leaves the register button usable for the next attempt.
        EXPECT_TRUE(pane().registerButton()->isEnabled());
    }
    EXPECT_TRUE(transport.exchanges().empty());
}

TEST_F(RegisterPaneTest, TheQuestionConfirmsTheNameWithItsFocusOnConfirm) {
    // The prompter answers the skinned question with Cancel.
    prompter.skinResults = {MessageResult::Cancel};
    FillValid();
    Click(pane().registerButton());
    ASSERT_EQ(prompter.messages.size(), 1u);
    const auto& question = prompter.messages[0];
    EXPECT_EQ(question.text, QStringLiteral("倘若姓名填写错误将导致您在使用过程中无法正常提现,"
                                            "是否确认姓名填写正确？"));
    EXPECT_EQ(question.title, QStringLiteral("注册提示"));
    EXPECT_EQ(question.buttons, MessageButtons::CancelOk);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_TRUE(question.focusLeft);
    // With the question cancelled, registration stops before the request.
    EXPECT_TRUE(transport.exchanges().empty());  // cancelled: nothing sent
    EXPECT_TRUE(pane().registerButton()->isEnabled());
}

TEST_F(RegisterPaneTest, SendsTheSixFieldsAsTyped) {
    transport.answer("zhuce.php", "验证码不正确");
    FillValid();
    Click(pane().registerButton());
    const auto sent = transport.exchangesWith("zhuce.php");
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<std::string> expected = {
        "zb_",
        "newuser7",
        "pass1234",
        "paypass99",
        "王小明",
        "13812345678",
        "561129",
        SignRequest("zb_#<>#newuser7#<>#pass1234#<>#paypass99#<>#王小明#<>#13812345678#<>#561129")};
    EXPECT_EQ(sent[0].fields, expected);
}

TEST_F(RegisterPaneTest, EachRefusalShowsItsMessageAndKeepsTheBoxes) {
    const struct {
        const char* answer;
        QString text;
        QString title;
        HintEdit* (RegisterPaneTest::*focused)();
    } cases[] = {
        {"", kNetworkFailure, QString(), nullptr},
        {"验证码不正确", QStringLiteral("短信验证码效验失败"), QString(), &RegisterPaneTest::code},
        {"存在", QStringLiteral("用户名已存在,请重新填写"), QString(), &RegisterPaneTest::user},
        {"姓名格式不正确", QStringLiteral("姓名格式不正确"), QStringLiteral("提示"), nullptr},
    };
    // Four answers are queued, one for each press of the loop below; each press takes the next
    // answer in order.
    for (const auto& c : cases) {
        transport.answer("zhuce.php", c.answer);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        prompter.messages.clear();
        // Focus is cleared before filling so the focus check shows where the answer's handling
        // moved it.
        pane().setFocus();
        FillValid();
        Click(pane().registerButton());
        // Each press reaches the transport, so the question was taken as confirmed before the
        // answer's message appeared.
        ASSERT_EQ(prompter.messages.size(), 2u);  // the question, then the answer's message
        EXPECT_EQ(prompter.messages[1].text, c.text);
        EXPECT_EQ(prompter.messages[1].title, c.title);
        EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Warning);
        if (c.focused != nullptr) {
            EXPECT_TRUE((this->*c.focused)()->hasFocus());
        }
        EXPECT_TRUE(pane().registerButton()->isEnabled());
        // A refusal keeps the typed values, so the user can correct one box and press again.
        EXPECT_EQ(user()->value(), QStringLiteral("newuser7"));
        EXPECT_EQ(code()->value(), QStringLiteral("561129"));
        EXPECT_TRUE(pane().isVisible());
    }
}

// On success the pane switches to the login pane. The login user box gets the lowered name with
// the cursor at its end, 8 being the length of "newuser7". The six registration boxes are emptied
// back to their placeholders.
TEST_F(RegisterPaneTest, ASuccessHandsTheNameToTheLoginPane) {
    transport.answer("zhuce.php", "注册成功");
    FillValid();
    user()->setValue(QStringLiteral("NewUser7"));
    Click(pane().registerButton());
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, QStringLiteral("注册成功,请牢记您的注册信息"));
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("成功"));
    EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Information);

    LoginPane& login = *panes().login;
    EXPECT_TRUE(login.isVisible());
    EXPECT_FALSE(pane().isVisible());
    EXPECT_EQ(login.userNameBox()->value(), QStringLiteral("newuser7"));
    EXPECT_EQ(login.userNameBox()->cursorPosition(), 8);
    for (HintEdit* box : {user(), password(), payment(), realName(), mobile(), code()}) {
        EXPECT_TRUE(box->showsHint()) << box->hint().toStdString();
    }
    EXPECT_TRUE(pane().registerButton()->isEnabled());
    EXPECT_FALSE(account.LoggedIn);  // registering does not log in
}

// Each row gets its own RegisterPane on a fresh transport, so the countdown and lock left by the
// success row cannot carry into the next. RequestSmsCode is called directly, bypassing the button.
// The request holds the prefix, the mobile and a signature over those two joined. An empty answer
// is treated like the failure answer, with the Error icon. An answer the pane does not recognise
// is shown as it came, with a Warning.
TEST_F(RegisterPaneTest, EachCodeAnswerSetsTheMobileBoxAndTheButton) {
    const struct {
        const char* answer;
        QString text;  // empty: no message
        int icon;
        bool pending;  // countdown running, box locked, button waiting
    } cases[] = {
        {"发送成功", QStringLiteral("验证码已成功发送至您的手机,请及时查收并在三分钟内使用。"),
         MessageIcon::Information, true},
        {"3分钟内只能发送一次验证码",
         QStringLiteral("同一客户端同一手机号,三分钟内只能发送一次验证码,请稍后重试"),
         MessageIcon::Warning, false},
        {"发送失败", QStringLiteral("手机号码错误或其他原因导致本次验证码发送失败,请重试."),
         MessageIcon::Error, false},
        {"", QStringLiteral("手机号码错误或其他原因导致本次验证码发送失败,请重试."),
         MessageIcon::Error, false},
        // No code on its way: the service's words, and the user may ask again.
        {"请求格式错误", QStringLiteral("请求格式错误"), MessageIcon::Warning, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ScriptedTransport fresh;
        ClientContext own{account, context.endpoints, fresh, prompter, clock, context.panes};
        RegisterPane registration(own, nullptr, QRect(8, 133, 886, 477));
        prompter.messages.clear();
        fresh.answer("zcyzm.php", c.answer);
        registration.mobileFrame()->edit()->setValue(QStringLiteral("13812345678"));
        registration.RequestSmsCode();

        const auto sent = fresh.exchangesWith("zcyzm.php");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].fields, (std::vector<std::string>{"zb_", "13812345678",
                                                            SignRequest("zb_#<>#13812345678")}));
        if (c.text.isEmpty()) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.messages[0].text, c.text);
            EXPECT_EQ(prompter.messages[0].icon, c.icon);
        }
        // While a code is pending the countdown runs, the mobile box is locked with its edit
        // disabled and grey fill, and the code button is disabled with the caption "180".
        EXPECT_EQ(registration.countdown()->isActive(), c.pending);
        EXPECT_EQ(registration.mobileFrame()->isLocked(), c.pending);
        EXPECT_EQ(registration.mobileFrame()->edit()->isEnabled(), !c.pending);
        EXPECT_EQ(registration.mobileFrame()->fillColour(),
                  c.pending ? QColor(236, 236, 236) : QColor(Qt::white));
        EXPECT_EQ(registration.codeButton()->isEnabled(), !c.pending);
        EXPECT_EQ(registration.codeButton()->text(),
                  c.pending ? QStringLiteral("180") : kCodeCaption);
    }
}

// The mobile number for a code request is judged only by its byte length, which must be 11. A
// Chinese-and-digit value of that length is sent, while the 6-byte placeholder is refused.
TEST_F(RegisterPaneTest, OnlyTheMobileNumbersByteLengthIsTested) {
    const struct {
        const char* mobile;
        bool sent;
    } cases[] = {
        {"", false},           {"手机号", false},  // the placeholder is 6 bytes
        {"1381234567", false}, {"138123456789", false},
        {"一二三四五1", true},  // five Chinese characters and a digit make 11 bytes
        {"13812345678", true},
    };
    // The failure answer leaves the code button enabled, so every row can click it again.
    transport.answer("zcyzm.php", "发送失败");
    std::size_t expected = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile);
        prompter.messages.clear();
        pane().setFocus();
        mobile()->setValue(QString::fromUtf8(c.mobile));
        Click(pane().codeButton());
        // The send count accumulates across rows: by the end only the two rows marked sent have
        // reached the transport.
        expected += c.sent ? 1 : 0;
        EXPECT_EQ(transport.count("zcyzm.php"), expected);
        if (!c.sent) {
            ASSERT_EQ(prompter.messages.size(), 1u);
            // This wording differs from the mobile message shown by the register check.
            EXPECT_EQ(prompter.messages[0].text, QStringLiteral("请输入正确的手机号码"));
            EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Warning);
            EXPECT_TRUE(mobile()->hasFocus());
        }
    }
}

TEST_F(RegisterPaneTest, AMobileHoldingTheSeparatorIsRefusedAndTheButtonComesBack) {
    // The value passes the 11-byte length test, but the separator is refused before any exchange.
    mobile()->setValue(QStringLiteral("123#<>#4567"));  // 11 bytes
    Click(pane().codeButton());
    EXPECT_TRUE(transport.exchanges().empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, FieldNotCarriedMessage);
    // No countdown starts, so the button is enabled again and the box stays editable.
    EXPECT_TRUE(pane().codeButton()->isEnabled());
    EXPECT_FALSE(pane().mobileFrame()->isLocked());
}

TEST_F(RegisterPaneTest, TheCountdownRunsToZeroThenGivesTheButtonBack) {
    SendCode();
    // One tick per second.
    EXPECT_EQ(pane().countdown()->interval(), 1000);
    pane().hide();  // a pending code survives hiding the pane
    EXPECT_TRUE(pane().countdown()->isActive());
    pane().show();

    // The button is disabled while a code is pending, so this click sends nothing and the count
    // stays at 1.
    Click(pane().codeButton());  // disabled: a second request is impossible
    EXPECT_EQ(transport.count("zcyzm.php"), 1u);

    // Ticks are driven directly rather than by the timer. After tick n the caption reads 180 - n,
    // so tick 180 leaves "0" with everything still locked.
    for (int second = 1; second <= 180; ++second) {
        pane().CountdownTick();
        ASSERT_EQ(pane().codeButton()->text(), QString::number(180 - second));
    }
    EXPECT_FALSE(pane().codeButton()->isEnabled());
    EXPECT_TRUE(pane().mobileFrame()->isLocked());
    EXPECT_TRUE(pane().countdown()->isActive());

    // Only the 181st tick stops the countdown, restores the caption and unlocks the mobile box.
    pane().CountdownTick();
    EXPECT_EQ(pane().codeButton()->text(), kCodeCaption);
    EXPECT_TRUE(pane().codeButton()->isEnabled());
    EXPECT_FALSE(pane().mobileFrame()->isLocked());
    EXPECT_FALSE(pane().countdown()->isActive());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RegisterPaneTest, LinksOpenTheAgreementTheLoginPaneAndRecovery) {
    // The agreement link is opened through the prompter, which records the URL instead of
    // launching anything.
    Click(pane().agreementLink());
    EXPECT_EQ(prompter.openedUrls,
              QStringList{QStringLiteral("http://127.0.0.1:9580/xieyi/zcxy.html")});

    Click(pane().recoveryLink());
    // The recovery link creates a single PasswordRecoveryPane under the window. QTRY_VERIFY then
    // runs the event loop until that pane's fetch is no longer running.
    const auto windows = window->findChildren<PasswordRecoveryPane*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    QTRY_VERIFY(!windows[0]->fetchRunning());

    // The login link shows the login pane and hides this one.
    Click(pane().loginLink());
    EXPECT_TRUE(panes().login->isVisible());
    EXPECT_FALSE(pane().isVisible());
}

}  // namespace
}  // namespace velmora::testing
