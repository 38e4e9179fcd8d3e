/*
 * Tests the password change pane: after the fixture builds the windows, fills in the sample
 * account and shows the pane, each test fills the three login boxes or the three payment boxes,
 * clicks a button through QTest, and then inspects what the prompter recorded and what the
 * scripted transport was asked. The tests cover the layout of the two groups, that nothing happens
 * while logged out, the order of the local checks (with the confirmation question cancelled, so
 * nothing is sent), and how each server answer maps to a message, the box contents and the button
 * state. Answers are queued before the clicks and taken one per request.
 */
#include <QTest>

#include "ClientFixture.h"
#include "account/PasswordChangePane.h"
#include "protocol/Message.h"
#include "ui/HintEdit.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// The text both answer tables expect when the server answer is empty.
const QString kNetworkFailure = QStringLiteral("网络原因导致数据传输失败,请检查网络并在稍后重试");

// The sample account is logged in as "demo02" with the login password "secret".
class PasswordChangeTest : public ClientFixture {
protected:
    // The pane is shown last, so it is built with the account already written before any test
    // queries its controls.
    void SetUp() override {
        BuildWindows();
        FillAccount(SampleLoginFields());
        pane().show();
    }

    PasswordChangePane& pane() { return *panes().passwordChange; }

    // Presses the left button with no modifiers at the centre of the control, as a user would.
    void Click(QWidget* control) {
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    }

    void FillLogin(const QString& current, const QString& changed, const QString& confirmation) {
        pane().currentLoginBox()->setValue(current);
        pane().newLoginBox()->setValue(changed);
        pane().confirmLoginBox()->setValue(confirmation);
    }
    void FillPayment(const QString& current, const QString& changed, const QString& confirmation) {
        pane().currentPaymentBox()->setValue(current);
        pane().newPaymentBox()->setValue(changed);
        pane().confirmPaymentBox()->setValue(confirmation);
    }
};

// The expected outcome of one click; icon is compared only when message is not empty.
struct Box {
    const char* message;  // empty: nothing shown; "?": the confirmation question
    int icon;
};

// The login boxes sit at y 40, 80 and 120, and the payment boxes 227 lower at 267, 307 and 347,
// all at x 289 and 160 by 24. Captions cycle with i % 3; for example, i = 4 (newPaymentBox) takes
// captions[1].
TEST_F(PasswordChangeTest, LaysOutTwoGroupsOfMaskedBoxes) {
    const struct {
        HintEdit* box;
        int y;
    } boxes[] = {
        {pane().currentLoginBox(), 40},  {pane().newLoginBox(), 80},
        {pane().confirmLoginBox(), 120}, {pane().currentPaymentBox(), 267},
        {pane().newPaymentBox(), 307},   {pane().confirmPaymentBox(), 347},
    };
    const char* captions[] = {"当前密码：", "修改密码：", "确认密码："};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes[i].box->geometry(), QRect(289, boxes[i].y, 160, 24));
        EXPECT_TRUE(boxes[i].box->isMasked());
        EXPECT_EQ(boxes[i].box->accessibleName(), QString::fromUtf8(captions[i % 3]));
        // The caption label stands to the box's left, on its line.
        bool captioned = false;
        // Any label counts if it carries the caption, ends left of the boxes' x of 289, and shares
        // the box's top.
        for (SkinLabel* label : pane().findChildren<SkinLabel*>()) {
            captioned = captioned ||
                        (label->text() == QString::fromUtf8(captions[i % 3]) &&
                         label->geometry().right() < 289 && label->geometry().top() == boxes[i].y);
        }
        EXPECT_TRUE(captioned);
    }
    EXPECT_EQ(pane().loginButton()->geometry(), QRect(289, 160, 160, 32));
    EXPECT_EQ(pane().loginButton()->text(), QStringLiteral("修改登录密码"));
    EXPECT_EQ(pane().paymentButton()->geometry(), QRect(289, 386, 160, 32));
    EXPECT_EQ(pane().paymentButton()->text(), QStringLiteral("修改支付密码"));
    // Both buttons must share white text at pixel size 13.
    for (SkinPictureButton* button : {pane().loginButton(), pane().paymentButton()}) {
        EXPECT_EQ(button->textColour(), QColor(Qt::white));
        EXPECT_EQ(button->style().pixelSize, 13);
    }
    EXPECT_EQ(pane().noteLabel()->geometry(), QRect(289, 190, 304, 32));
    EXPECT_EQ(pane().noteLabel()->text(), QStringLiteral("登录密码修改成功后需退出程序重新登录"));
    // Red with alpha 200, smaller than the button text.
    EXPECT_EQ(pane().noteLabel()->textColour(), QColor(255, 0, 0, 200));
    EXPECT_EQ(pane().noteLabel()->style().pixelSize, 11);
}

// The inputs would pass every check for both buttons, so the empty prompter and transport can come
// only from the logged-out state.
TEST_F(PasswordChangeTest, NothingHappensWhileNobodyIsLoggedIn) {
    account.LoggedIn = false;
    FillLogin(QStringLiteral("secret"), QStringLiteral("newpass1"), QStringLiteral("newpass1"));
    FillPayment(QStringLiteral("pay123456"), QStringLiteral("pay654321"),
                QStringLiteral("pay654321"));
    Click(pane().loginButton());
    Click(pane().paymentButton());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(transport.exchanges().empty());
}

// Each case passes the checks before the one it targets. An empty confirmation or an empty current
// password shows nothing. "abc" is below the four-character minimum. "NewPass1" gets the
// characters message while "newpass1" passes. "wrong" differs from the account's "secret". Only
// the last case reaches the question.
TEST_F(PasswordChangeTest, LoginPasswordChecksInOrder) {
    const struct {
        const char* current;
        const char* changed;
        const char* confirmation;
        Box expected;
    } cases[] = {
        {"secret", "newpass1", "", {"", 0}},
        {"", "newpass1", "newpass1", {"", 0}},
        {"secret", "newpass1", "newpass2", {"两次输入的密码不同", MessageIcon::Information}},
        {"secret", "abc", "abc", {"密码长度不能小于4位或大于20位", MessageIcon::Warning}},
        {"secret",
         "NewPass1",
         "NewPass1",
         {"密码只能是由数字或字母组成 不能包含特殊符号或汉字", MessageIcon::Warning}},
        {"wrong", "newpass1", "newpass1", {"原密码输入有误,请重新输入", MessageIcon::Warning}},
        // The current password is verified before the new one is compared with it.
        {"wrong", "secret", "secret", {"原密码输入有误,请重新输入", MessageIcon::Warning}},
        {"secret", "secret", "secret", {"要修改的密码不能与原密码相同", MessageIcon::Warning}},
        {"secret", "newpass1", "newpass1", {"?", MessageIcon::Question}},
    };
    // One Cancel is queued per case, though only the last case asks the question; cancelling it
    // keeps the transport empty.
    prompter.skinResults.assign(std::size(cases), MessageResult::Cancel);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.changed + " / " + c.confirmation);
        prompter.messages.clear();
        FillLogin(QString::fromUtf8(c.current), QString::fromUtf8(c.changed),
                  QString::fromUtf8(c.confirmation));
        Click(pane().loginButton());
        // An empty expected message means no box may appear at all.
        if (*c.expected.message == '\0') {
            EXPECT_TRUE(prompter.messages.empty());
            continue;
        }
        // A failed ASSERT here ends the whole test, so later cases are not run against an
        // unexpected message list.
        ASSERT_EQ(prompter.messages.size(), 1u);
        const auto& shown = prompter.messages[0];
        EXPECT_EQ(shown.icon, c.expected.icon);
        if (*c.expected.message == '?') {
            EXPECT_EQ(shown.text, QStringLiteral("确定修改当前账户的登录密码吗？"));
            EXPECT_EQ(shown.title, QStringLiteral("修改密码"));
            EXPECT_EQ(shown.buttons, MessageButtons::CancelOk);
            EXPECT_FALSE(shown.focusLeft);  // the focus on "取消"
        } else {
            EXPECT_EQ(shown.text, QString::fromUtf8(c.expected.message));
            EXPECT_TRUE(shown.title.isEmpty());
        }
    }
    EXPECT_TRUE(transport.exchanges().empty());  // the question was cancelled
}

// No skin result is queued here, and the single exchange shows the question was accepted.
TEST_F(PasswordChangeTest, ChangingTheLoginPasswordEndsTheProgram) {
    transport.answer("xgmm.php", "成功");
    FillLogin(QStringLiteral("secret"), QStringLiteral("newpass1"), QStringLiteral("newpass1"));
    Click(pane().loginButton());
    const auto sent = transport.exchangesWith("xgmm.php");
    ASSERT_EQ(sent.size(), 1u);
    // Fields are the prefix, the user name, the current password and the new one, then the
    // signature over those four joined by the separator.
    EXPECT_EQ(sent[0].fields,
              (std::vector<std::string>{"zb_", "demo02", "secret", "newpass1",
                                        SignRequest("zb_#<>#demo02#<>#secret#<>#newpass1")}));
    // Message 0 is the confirmation question; message 1 is the outcome.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[1].text, QStringLiteral("密码修改成功并已生效，请重新登录"));
    EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Information);
    // The program is asked to end exactly once.
    EXPECT_EQ(prompter.endRequests, 1);
    EXPECT_EQ(account.LoginPassword, QStringLiteral("secret"));  // never rewritten here
}

// Both answers are queued before any click, so the first click gets the empty answer and the
// second gets the refusal text.
TEST_F(PasswordChangeTest, ARefusedLoginPasswordChangeGivesTheButtonBack) {
    const struct {
        const char* answer;
        QString text;
    } cases[] = {
        {"", kNetworkFailure},
        {"新密码格式不正确", QStringLiteral("新密码格式不正确")},
    };
    for (const auto& c : cases) {
        transport.answer("xgmm.php", c.answer);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        prompter.messages.clear();
        FillLogin(QStringLiteral("secret"), QStringLiteral("newpass1"), QStringLiteral("newpass1"));
        Click(pane().loginButton());
        ASSERT_EQ(prompter.messages.size(), 2u);
        // An empty answer maps to the network-failure text; any other refusal is shown word for
        // word, both with a warning icon.
        EXPECT_EQ(prompter.messages[1].text, c.text);
        EXPECT_EQ(prompter.messages[1].icon, MessageIcon::Warning);
        EXPECT_TRUE(pane().loginButton()->isEnabled());
    }
    // A refused change never asks the program to end.
    EXPECT_EQ(prompter.endRequests, 0);
}

// Unlike the login checks, only an empty confirmation is silent here. The payment length limits
// are 6 to 20, so "pay12" (5) and "pay1" (4) fail. "secret" matches the login password. A new
// password equal to the current one gets an information icon, not a warning.
TEST_F(PasswordChangeTest, PaymentPasswordChecksInOrder) {
    const struct {
        const char* current;
        const char* changed;
        const char* confirmation;
        Box expected;
    } cases[] = {
        {"pay123456", "pay654321", "", {"", 0}},
        {"pay123456", "pay654321", "pay654322", {"两次输入的密码不同", MessageIcon::Information}},
        {"pay123456",
         "pay12",
         "pay12",
         {"支付密码长度不能小于6位或大于20位", MessageIcon::Warning}},
        {"pay123456", "pay1", "pay1", {"支付密码长度不能小于6位或大于20位", MessageIcon::Warning}},
        {"pay123456",
         "支付密码支付",
         "支付密码支付",  // 12 bytes: only the characters fail
         {"密码只能是由数字或字母组成 不能包含特殊符号或汉字", MessageIcon::Warning}},
        {"pay123456",
         "secret",
         "secret",
         {"要修改的支付密码不能与登录密码相同", MessageIcon::Warning}},
        {"pay123456",
         "pay123456",
         "pay123456",
         {"新密码不能与原密码相同", MessageIcon::Information}},
        {"pay123456", "pay654321", "pay654321", {"?", MessageIcon::Question}},
    };
    // As with the login checks, cancelling the final question keeps the transport empty.
    prompter.skinResults.assign(std::size(cases), MessageResult::Cancel);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " / " + c.changed + " / " + c.confirmation);
        prompter.messages.clear();
        FillPayment(QString::fromUtf8(c.current), QString::fromUtf8(c.changed),
                    QString::fromUtf8(c.confirmation));
        Click(pane().paymentButton());
        if (*c.expected.message == '\0') {
            EXPECT_TRUE(prompter.messages.empty());
            continue;
        }
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].icon, c.expected.icon);
        if (*c.expected.message == '?') {
            EXPECT_EQ(prompter.messages[0].text, QStringLiteral("确定修改当前账户的支付密码吗？"));
            EXPECT_EQ(prompter.messages[0].title, QStringLiteral("修改密码"));
            EXPECT_FALSE(prompter.messages[0].focusLeft);
        } else {
            EXPECT_EQ(prompter.messages[0].text, QString::fromUtf8(c.expected.message));
        }
    }
    EXPECT_TRUE(transport.exchanges().empty());
}

// "成功" clears all three boxes. "失败" clears only the current box and keeps the new password and its
// confirmation. An empty or other answer keeps all three. The button is enabled again after every
// answer.
TEST_F(PasswordChangeTest, EachPaymentAnswerSetsTheBoxes) {
    const struct {
        const char* answer;
        QString text;
        int icon;
        bool currentKept;
        bool newKept;
    } cases[] = {
        {"成功", QStringLiteral("支付密码修改成功并已实时生效,请牢记新密码"),
         MessageIcon::Information, false, false},
        {"失败", QStringLiteral("原支付密码验证错误,请重新输入"), MessageIcon::Error, false, true},
        {"", kNetworkFailure, MessageIcon::Warning, true, true},
        {"支付密码不能与登录密码相同", QStringLiteral("支付密码不能与登录密码相同"),
         MessageIcon::Warning, true, true},
    };
    for (const auto& c : cases) {
        transport.answer("xgzfmm.php", c.answer);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        prompter.messages.clear();
        FillPayment(QStringLiteral("pay123456"), QStringLiteral("pay654321"),
                    QStringLiteral("pay654321"));
        Click(pane().paymentButton());
        ASSERT_EQ(prompter.messages.size(), 2u);
        EXPECT_EQ(prompter.messages[1].text, c.text);
        EXPECT_EQ(prompter.messages[1].icon, c.icon);
        // A box counts as kept when its value is not empty, so isEmpty must equal the negated
        // flag.
        EXPECT_EQ(pane().currentPaymentBox()->value().isEmpty(), !c.currentKept);
        EXPECT_EQ(pane().newPaymentBox()->value().isEmpty(), !c.newKept);
        EXPECT_EQ(pane().confirmPaymentBox()->value().isEmpty(), !c.newKept);
        EXPECT_TRUE(pane().paymentButton()->isEnabled());
    }
    const auto sent = transport.exchangesWith("xgzfmm.php");
    // One request per case: the question is accepted on each of the four clicks.
    ASSERT_EQ(sent.size(), std::size(cases));
    // The login password "secret" is sent between the user name and the old payment password, and
    // is covered by the signature.
    EXPECT_EQ(sent[0].fields,
              (std::vector<std::string>{
                  "zb_", "demo02", "secret", "pay123456", "pay654321",
                  SignRequest("zb_#<>#demo02#<>#secret#<>#pay123456#<>#pay654321")}));
}

}  // namespace
}  // namespace velmora::testing
