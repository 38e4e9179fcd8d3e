#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "ClientFixture.h"
#include "shell/ScriptOperation.h"
#include "ui/SkinMessageBox.h"

namespace velmora::testing {
namespace {

// Hands every exchange to the scripted transport after running `during`: what happens on screen
// while the answer is awaited.
class WaitingTransport final : public Transport {
public:
    explicit WaitingTransport(Transport& inner) : inner_(inner) {}

    std::string HttpTransport(const HttpRequest& request, ExchangeNotes* notes,
                              const CancelFlag* cancel) override {
        if (during) {
            during();
        }
        return inner_.HttpTransport(request, notes, cancel);
    }
    std::string FetchUrl(const std::string& url, const CancelFlag* cancel) override {
        return inner_.FetchUrl(url, cancel);
    }

    std::function<void()> during;

private:
    Transport& inner_;
};

// A pane of its own with one button, on a transport that lets the test act during the wait.
class ScriptOperationTest : public ClientFixture {
protected:
    ScriptOperationTest()
        : hook(transport), own{account, context.endpoints, hook, prompter, clock, {}} {
        pane = new QWidget;
        button = new QPushButton(QStringLiteral("签到"), pane);
        other = new QPushButton(QStringLiteral("取消"), pane);
        account.UserName = QStringLiteral("demo02");
        account.LoginPassword = QStringLiteral("secret");
    }
    ~ScriptOperationTest() override { delete pane; }

    QStringList Fields() const { return {account.UserName, account.LoginPassword}; }

    WaitingTransport hook;
    ClientContext own;
    QPointer<QWidget> pane;
    QPointer<QPushButton> button;
    QPointer<QPushButton> other;
};

TEST_F(ScriptOperationTest, HoldsTheButtonAcrossTheWaitAndTellsWhatTheAnswerCalls) {
    const struct {
        const char* name;
        const char* answer;                          // null: nothing comes back
        QString field;                               // a field of the request beside the account's
        std::function<void(ScriptOperation&)> tell;  // how the operation is told to show things
        bool given;                                  // the handler gets the answer
        bool refused;
        QString message;  // the one box shown; empty: none
        int icon;
        QString title;
    } cases[] = {
        {"success", "成功", {}, {}, true, false, {}, 0, {}},
        {"refusal as received",
         "今日已签到",
         {},
         {},
         false,
         true,
         QStringLiteral("今日已签到"),
         MessageIcon::Warning,
         {}},
        {"refusal shown otherwise",
         "账户余额不足",
         {},
         [](ScriptOperation& op) {
             op.refusalShownAs(MessageIcon::Information, QStringLiteral("提示"));
         },
         false,
         true,
         QStringLiteral("账户余额不足"),
         MessageIcon::Information,
         QStringLiteral("提示")},
        {"refusal left to the handler",
         "今日已签到",
         {},
         [](ScriptOperation& op) { op.refusalsUntold(); },
         false,
         true,
         {},
         0,
         {}},
        {"network failure",
         nullptr,
         {},
         [](ScriptOperation& op) { op.failureTitle(QStringLiteral("签到失败")); },
         false,
         false,
         NetworkFailureMessage,
         MessageIcon::Warning,
         QStringLiteral("签到失败")},
        {"field the protocol cannot carry",
         "成功",
         QStringLiteral("a#<>#b"),
         {},
         false,
         false,
         FieldNotCarriedMessage,
         MessageIcon::Warning,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport = ScriptedTransport();
        prompter.messages.clear();
        if (c.answer != nullptr) {
            transport.answer("qiandao.php", c.answer);
        }
        std::optional<bool> heldDuringWait;
        hook.during = [&] { heldDuringWait = button->isEnabled(); };
        QStringList fields = Fields();
        if (!c.field.isEmpty()) {
            fields << c.field;
        }
        {
            ScriptOperation op(own, button);
            if (c.tell) {
                c.tell(op);
            }
            EXPECT_FALSE(button->isEnabled());
            const std::optional<ServerResponse> answer =
                op.call(QStringLiteral("qiandao.php"), fields, ScriptOperation::Says("成功"));
            EXPECT_EQ(answer.has_value(), c.given);
            EXPECT_EQ(op.refused(), c.refused);
            EXPECT_FALSE(op.paneGone());
            // Still held while the handler reads the answer.
            EXPECT_FALSE(button->isEnabled());
        }
        EXPECT_TRUE(button->isEnabled());
        if (c.field.isEmpty()) {
            ASSERT_TRUE(heldDuringWait.has_value());
            EXPECT_FALSE(*heldDuringWait);
        } else {
            EXPECT_TRUE(transport.exchanges().empty());
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_TRUE(prompter.messages[0].skinned);
            EXPECT_EQ(prompter.messages[0].text, c.message);
            EXPECT_EQ(prompter.messages[0].icon, c.icon);
            EXPECT_EQ(prompter.messages[0].title, c.title);
        }
    }
}

TEST_F(ScriptOperationTest, WithoutASuccessTestEveryAnswerIsTheHandlers) {
    transport.answer("zx.php", "失败");
    ScriptOperation op(own, button);
    const std::optional<ServerResponse> answer = op.call(QStringLiteral("zx.php"), Fields());
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->is("失败"));
    EXPECT_FALSE(op.refused());
    EXPECT_TRUE(prompter.messages.empty());

    // The handler's refusal, told as the operation tells refusals.
    op.refusalShownAs(MessageIcon::Error, QStringLiteral("提现失败"));
    op.refuse(*answer);
    op.refuse(QStringLiteral("支付密码验证错误"));
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("失败"));
    EXPECT_EQ(prompter.messages[1].text, QStringLiteral("支付密码验证错误"));
    for (const auto& message : prompter.messages) {
        EXPECT_EQ(message.icon, MessageIcon::Error);
        EXPECT_EQ(message.title, QStringLiteral("提现失败"));
    }
}

TEST_F(ScriptOperationTest, APaneDestroyedDuringTheWaitIsNeitherToldNorTouched) {
    const struct {
        const char* name;
        const char* answer;
        bool paneByName;  // guarded by name rather than through its button
    } cases[] = {
        {"success, through the button", "成功", false},
        {"refusal, through the button", "今日已签到", false},
        {"success, by name", "成功", true},
        {"refusal, by name", "今日已签到", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transport = ScriptedTransport();
        prompter.messages.clear();
        transport.answer("qiandao.php", c.answer);
        auto* gone = new QWidget;
        auto* itsButton = new QPushButton(gone);
        hook.during = [gone] { delete gone; };
        std::unique_ptr<ScriptOperation> op =
            c.paneByName ? std::make_unique<ScriptOperation>(
                               own, gone, std::initializer_list<QWidget*>{itsButton})
                         : std::make_unique<ScriptOperation>(own, itsButton);
        const std::optional<ServerResponse> answer =
            op->call(QStringLiteral("qiandao.php"), Fields(), ScriptOperation::Says("成功"));
        EXPECT_FALSE(answer.has_value());
        EXPECT_TRUE(op->paneGone());
        EXPECT_FALSE(op->refused());
        EXPECT_TRUE(prompter.messages.empty());
        op.reset();  // gives nothing back to a button that is gone
    }
    // A network failure is told all the same: it is known before the pane is looked at.
    auto* gone = new QWidget;
    hook.during = [gone] { delete gone; };
    ScriptOperation op(own, gone, {});
    EXPECT_FALSE(op.call(QStringLiteral("moshi.php"), Fields()).has_value());
    EXPECT_TRUE(op.paneGone());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, NetworkFailureMessage);
}

TEST_F(ScriptOperationTest, ButtonsGetBackTheStateTheyHadWhenAndOnlyWhenTold) {
    transport.setAnswer("moshi.php", "成功");
    {
        // A button the pane's rules had turned off stays off.
        other->setEnabled(false);
        ScriptOperation op(own, pane, {button, other});
        EXPECT_FALSE(button->isEnabled());
        op.call(QStringLiteral("moshi.php"), Fields());
    }
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(other->isEnabled());

    other->setEnabled(true);
    {
        // Given back early, before what follows the answer changes the buttons again.
        ScriptOperation op(own, pane, {button, other});
        op.call(QStringLiteral("moshi.php"), Fields());
        op.giveBack();
        EXPECT_TRUE(button->isEnabled());
        button->setEnabled(false);
    }
    EXPECT_FALSE(button->isEnabled());  // given back once only
    EXPECT_TRUE(other->isEnabled());

    button->setEnabled(true);
    {
        // After a success that the pane's rules answer for, the button stays off.
        ScriptOperation op(own, button);
        op.call(QStringLiteral("moshi.php"), Fields());
        op.keepButtonsDisabled();
    }
    EXPECT_FALSE(button->isEnabled());

    button->setEnabled(true);
    {
        // No exchange at all (the user cancelled a question): the button comes back.
        ScriptOperation op(own, button);
    }
    EXPECT_TRUE(button->isEnabled());
}

}  // namespace
}  // namespace velmora::testing
