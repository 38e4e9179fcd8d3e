// Every operation that calls a service script, against every kind of bad answer: each ends in a
// message, a usable window, its button back, and the account record as it was.
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <tuple>

#include "ClientFixture.h"
#include "account/AccountBox.h"
#include "account/LoginPane.h"
#include "account/PasswordChangePane.h"
#include "account/RegisterPane.h"
#include "centre/PersonalCentrePane.h"
#include "centre/ServiceOpeningPane.h"
#include "centre/UpgradePane.h"
#include "funds/BankCardDialog.h"
#include "funds/CreditTransferPane.h"
#include "funds/FundManagementPane.h"
#include "funds/WithdrawalPane.h"
#include "payment/PaymentPasswordDialog.h"
#include "protocol/Gbk.h"
#include "recharge/PhoneRechargePage.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "records/StatisticsPane.h"
#include "rewards/AutoSignInDialog.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/InputHold.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// Number lookup address on the local server; SetUp queues a GBK answer for the number the recharge
// operations type.
const std::string kLookup = "http://127.0.0.1:9580/mobinfo.do?mobilenum=";

// Kinds of bad answer: empty, one unexpected field, the success word with no data, a megabyte, a
// fixed raw byte string (NotGbk), the success word with a zero byte before its data, and an empty
// answer that arrives late.
enum class Bad { Empty, OneField, SuccessWithoutData, Megabyte, NotGbk, ZeroByte, Stall };

// Gives the kind names used in generated test names; "?" is only for values outside the enum.
const char* Name(Bad bad) {
    switch (bad) {
        case Bad::Empty:
            return "Empty";
        case Bad::OneField:
            return "OneField";
        case Bad::SuccessWithoutData:
            return "SuccessWithoutData";
        case Bad::Megabyte:
            return "Megabyte";
        case Bad::NotGbk:
            return "NotGbk";
        case Bad::ZeroByte:
            return "ZeroByte";
        case Bad::Stall:
            return "Stall";
    }
    return "?";
}

// Declared ahead so the callbacks in Operation can take the fixture by reference.
class BadAnswersTest;

// One operation: how to get there, how to start it, the button that starts it.
struct Operation {
    const char* name;
    std::string script;
    std::string success;      // the answer's success word
    bool successCarriesData;  // false: the word alone is a whole success
    // prepare logs in and fills the inputs; start runs the operation directly; button returns the
    // widget to check afterwards, or null where there is none.
    std::function<void(BadAnswersTest&)> prepare;
    std::function<void(BadAnswersTest&)> start;
    std::function<QWidget*(BadAnswersTest&)> button;
};

// What a bad answer may not change.
using Snapshot =
    std::tuple<bool, QString, QString, Money, Money, Money, Money, Money, int, Money, bool, bool>;
// Only these twelve fields are compared before and after the bad answer.
Snapshot Snap(const AccountState& a) {
    return {a.LoggedIn,     a.UserName,          a.LevelName,       a.AccountFunds,
            a.FrozenCredit, a.WithdrawingFunds,  a.AvailableCredit, a.TransferringCredit,
            a.SignInCount,  a.SignInIncomeTotal, a.SignedInToday,   a.AutoSignIn};
}

// Declared before the fixture and defined after it, because the operations' lambdas use its
// members.
const std::vector<Operation>& Operations();

// Parameterised by an index into Operations() and a kind of bad answer.
class BadAnswersTest : public ClientFixture,
                       public ::testing::WithParamInterface<std::tuple<int, Bad>> {
public:
    BadAnswersTest() : ClientFixture(true) {}
    using ClientFixture::account;
    using ClientFixture::context;
    using ClientFixture::panes;
    using ClientFixture::prompter;
    using ClientFixture::slow;
    using ClientFixture::transport;

    // Windows are built before any prepare runs, and the lookup answer for 13800138000 is
    // registered for the recharge operations.
    void SetUp() override {
        BuildWindows();
        transport.fetchAnswer(kLookup + "13800138000", Utf8ToGbk("13800138000|北京|移动"));
    }
    // Deletes any dialog an operation left open; each pointer may be null, and deleting null does
    // nothing.
    void TearDown() override {
        delete PaymentPasswordDialog::Current();
        delete dialog;
        delete cardDialog;
    }

    // navigation is cast to NavPane, so the numbers used below (1, 2, 5, 6, 7) pick panes by their
    // position in that enum.
    void LogIn(const QString& level = Level::EnterpriseStandard, int navigation = 1) {
        FillAccount(SampleLoginFields(level));
        account.SignedInToday = false;
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
        SelectNavigation(context, static_cast<NavPane>(navigation));
    }
    // Clicks the inner check box at x 6, mid-height, not the skin wrapper.
    static void Tick(SkinCheckBox* box) {
        QTest::mouseClick(box->checkBox(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, box->checkBox()->height() / 2));
    }

    // QPointers, so TearDown's delete does nothing once the widget is gone.
    QPointer<AutoSignInDialog> dialog;
    QPointer<BankCardDialog> cardDialog;
};

const std::vector<Operation>& Operations() {
    using T = BadAnswersTest;
    // Built once on first use; a test's parameter is an index into this list.
    static const std::vector<Operation> operations = {
        {"login", "denglu.php", "登录成功", true,
         [](T& t) {
             t.panes().login->userNameBox()->setValue(QStringLiteral("demo02"));
             t.panes().login->passwordBox()->setValue(QStringLiteral("secret1"));
         },
         [](T& t) { t.panes().login->Login(); },
         [](T& t) -> QWidget* { return t.panes().login->loginButton(); }},
        {"refresh", "shuaxin.php", "刷新成功", true, [](T& t) { t.LogIn(); },
         [](T& t) { t.panes().personalCentre->RefreshAccount(); },
         [](T& t) -> QWidget* { return t.panes().personalCentre->refreshButton(); }},
        {"sign-in", "qiandao.php", "签到成功", true, [](T& t) { t.LogIn(); },
         [](T& t) { t.panes().personalCentre->DailySignIn(); },
         [](T& t) -> QWidget* { return t.panes().personalCentre->signInButton(); }},
        {"price", "chaxunjinhuojia.php", "成功", true,
         [](T& t) { t.LogIn(Level::EnterpriseStandard, 2); },
         [](T& t) {
             t.panes().recharge->phonePage()->numberBox()->setValue(QStringLiteral("13800138000"));
         },
         [](T&) -> QWidget* { return nullptr; }},
        {"recharge", "chongzhijiekou.php", "成功", true,
         [](T& t) {
             // Prepare goes through a good price answer and the pay button to reach the payment
             // password dialog, so start only submits it.
             t.LogIn(Level::EnterpriseStandard, 2);
             t.transport.setAnswer("chaxunjinhuojia.php", "成功#<>#98.5");
             t.panes().recharge->phonePage()->numberBox()->setValue(QStringLiteral("13800138000"));
             QTest::mouseClick(t.panes().recharge->phonePage()->payButton(), Qt::LeftButton);
             ASSERT_NE(PaymentPasswordDialog::Current(), nullptr);
             PaymentPasswordDialog::Current()->passwordBox()->setValue(QStringLiteral("pay123456"));
         },
         [](T&) { PaymentPasswordDialog::Current()->Submit(); },
         [](T&) -> QWidget* {
             // Looked up again on each call, because the dialog may be gone after the answer.
             return PaymentPasswordDialog::Current() ? PaymentPasswordDialog::Current()->payButton()
                                                     : nullptr;
         }},
        {"password", "xgmm.php", "成功", false,
         [](T& t) {
             t.LogIn();
             PasswordChangePane& pane = *t.panes().passwordChange;
             pane.show();
             pane.currentLoginBox()->setValue(QStringLiteral("secret"));
             pane.newLoginBox()->setValue(QStringLiteral("newpass12"));
             pane.confirmLoginBox()->setValue(QStringLiteral("newpass12"));
         },
         [](T& t) { t.panes().passwordChange->ChangeLoginPassword(); },
         [](T& t) -> QWidget* { return t.panes().passwordChange->loginButton(); }},
        {"top-up", "jiakuan.php", "成功", true,
         [](T& t) {
             t.LogIn(Level::EnterpriseStandard, 6);
             FundManagementPane& fund = *t.panes().fundManagement;
             fund.ChooseChannel("zhifubao");
             fund.payButton()->setEnabled(true);
             fund.noticeBox()->setChecked(true);
             fund.amountBox()->setValue(QStringLiteral("20"));
         },
         [](T& t) { t.panes().fundManagement->RequestTopUp(); },
         [](T& t) -> QWidget* { return t.panes().fundManagement->payButton(); }},
        {"withdrawal", "tixian.php", "成功", true,
         [](T& t) {
             t.LogIn(Level::EnterpriseStandard, 6);
             t.account.BankCardNumber = QStringLiteral("6222020200112233445");
             t.panes().withdrawal->amountBox()->setValue(QStringLiteral("150.5"));
             t.panes().withdrawal->passwordBox()->setValue(QStringLiteral("pay123456"));
         },
         [](T& t) { t.panes().withdrawal->RequestWithdrawal(); },
         [](T& t) -> QWidget* { return t.panes().withdrawal->withdrawButton(); }},
        {"card lookup", "chaxunkaxinxi.php", "成功", true,
         [](T& t) {
             t.LogIn(Level::EnterpriseStandard, 6);
             t.cardDialog = new BankCardDialog(t.context, t.panes().mainWindow);
             t.cardDialog->numberBox()->setValue(QStringLiteral("6222020200112233445"));
         },
         [](T& t) { t.cardDialog->LookUpBankCard(); },
         // Without a looked-up bank the dialog goes on to typing it by hand.
         [](T& t) -> QWidget* {
             // The stage is read at call time, so the widget checked after the answer may differ
             // from the one checked before.
             return t.cardDialog->stage() == BankCardDialog::Stage::ManualEntry
                        ? t.cardDialog->confirmButton()
                        : t.cardDialog->queryButton();
         }},
        {"transfer in", "zhuanru.php", "成功", true,
         [](T& t) {
             t.LogIn(Level::EnterpriseStandard, 6);
             t.panes().creditTransfer->inBox()->setValue(QStringLiteral("60"));
             // Queues Yes as the next skin message box result, for any confirmation the transfer
             // asks.
             t.prompter.skinResults = {MessageResult::Yes};
         },
         [](T& t) { t.panes().creditTransfer->TransferToCredit(); },
         [](T& t) -> QWidget* { return t.panes().creditTransfer->inButton(); }},
        {"transfer out", "zhuanchu.php", "成功", true,
         [](T& t) {
             t.LogIn(Level::EnterpriseStandard, 6);
             t.panes().creditTransfer->outBox()->setValue(QStringLiteral("10"));
             t.prompter.skinResults = {MessageResult::Yes};
         },
         [](T& t) { t.panes().creditTransfer->TransferToFunds(); },
         [](T& t) -> QWidget* { return t.panes().creditTransfer->outButton(); }},
        {"upgrade", "shengji.php", "成功", false,
         [](T& t) {
             t.LogIn(Level::EnterpriseCustom);
             T::Tick(t.panes().upgrade->agreementBox());
             // Queues Ok as the next skin message box result.
             t.prompter.skinResults = {MessageResult::Ok};
         },
         [](T& t) { t.panes().upgrade->UpgradeService(); },
         [](T& t) -> QWidget* { return t.panes().upgrade->upgradeButton(); }},
        {"opening", "kaitong.php", "成功", false,
         [](T& t) {
             t.LogIn(Level::Personal);
             T::Tick(t.panes().serviceOpening->agreementBox());
             t.prompter.skinResults = {MessageResult::Ok};
         },
         [](T& t) { t.panes().serviceOpening->OpenService(); },
         [](T& t) -> QWidget* { return t.panes().serviceOpening->openButton(); }},
        {"sign-in mode", "moshi.php", "成功", true,
         [](T& t) {
             t.LogIn(Level::EnterpriseFlagship);
             // Cleared so that asking for automatic mode is a real change.
             t.account.AutoSignIn = false;
             t.dialog = new AutoSignInDialog(t.context, t.panes().mainWindow);
             t.dialog->show();
         },
         [](T& t) { t.dialog->SetSignInMode(true); },
         [](T& t) -> QWidget* { return t.dialog->autoButton(); }},
        {"records", "chaxun.php", "查找完成", false,
         [](T& t) { t.LogIn(Level::EnterpriseStandard, 7); },
         [](T& t) { t.panes().accountRecords->SearchRecords(); },
         [](T& t) -> QWidget* { return t.panes().accountRecords->searchButton(); }},
        {"sign-in records", "qiandaojilu.php", "成功", true,
         [](T& t) { t.LogIn(Level::EnterpriseStandard, 5); },
         [](T& t) { t.panes().statistics->RefreshSignInRecords(); },
         [](T& t) -> QWidget* { return t.panes().statistics->refreshButton(); }},
        {"mood", "shezhixinqing.php", "成功", false,
         [](T& t) {
             t.LogIn(Level::EnterpriseStandard, 5);
             // The text the next input prompt returns.
             t.prompter.inputs = {QStringLiteral("心情不错")};
         },
         [](T& t) { t.panes().statistics->SetSignature(); },
         [](T&) -> QWidget* { return nullptr; }},
        {"sms code", "zcyzm.php", "发送成功", false,
         [](T& t) {
             // Needs no login: the registration pane is shown in place of the login pane.
             t.panes().login->hide();
             t.panes().registration->show();
             t.panes().registration->mobileFrame()->edit()->setValue(QStringLiteral("13812345678"));
         },
         [](T& t) { t.panes().registration->RequestSmsCode(); },
         [](T& t) -> QWidget* { return t.panes().registration->codeButton(); }},
    };
    return operations;
}

// Bytes the transport returns; Empty and Stall both return nothing, and Stall differs only in the
// delay the test adds.
std::string BadAnswer(Bad bad, const Operation& operation) {
    switch (bad) {
        case Bad::Empty:
        case Bad::Stall:
            return {};
        case Bad::OneField:
            return Utf8ToGbk("意外的答复");
        case Bad::SuccessWithoutData:
            return Utf8ToGbk(operation.success);
        case Bad::Megabyte:
            // 1 << 20 gives 1,048,576 bytes of 'x'.
            return std::string(1 << 20, 'x');
        case Bad::NotGbk:
            // The explicit length 11 is the literal's full byte count.
            return std::string("\xff\xfe\x81\x30\x80\xff#<>#\xfe", 11);
        case Bad::ZeroByte:
            // The zero byte is built as std::string("\0", 1) because a string literal would end
            // there; the data fields follow it, so a parser stopping at the zero sees only the
            // success word.
            return Utf8ToGbk(operation.success) + std::string("\0", 1) +
                   Utf8ToGbk("#<>#100#<>#200#<>#300");
    }
    return {};
}

TEST_P(BadAnswersTest, EndsInAMessageAUsableWindowAndNoChange) {
    const Operation& operation = Operations().at(static_cast<std::size_t>(std::get<0>(GetParam())));
    const Bad bad = std::get<1>(GetParam());
    operation.prepare(*this);
    // Clears messages from prepare, so only the operation's own messages count.
    prompter.messages.clear();
    const Snapshot before = Snap(account);
    // The request count before start, so the check below allows exactly one new request.
    const std::size_t sentBefore = transport.count(operation.script);
    transport.setAnswerBytes(operation.script, BadAnswer(bad, operation));

    QWidget* button = operation.button(*this);
    // Re-enabling is checked only for a button that was enabled before start.
    const bool buttonEnabled = button != nullptr && button->isEnabled();
    if (bad == Bad::Stall) {
        // The answer is late; a second click meanwhile starts nothing.
        slow.delay(operation.script, 400);
        // A QPointer, because the button may be deleted before the timer fires.
        QPointer<QWidget> again(button);
        QTimer::singleShot(100, [again] {
            if (again) {
                QTest::mouseClick(again, Qt::LeftButton);
            }
        });
    }
    operation.start(*this);
    QTest::qWait(20);

    EXPECT_EQ(transport.count(operation.script), sentBefore + 1) << operation.name;
    EXPECT_FALSE(prompter.messages.empty()) << operation.name << ": nothing was said";
    for (const auto& message : prompter.messages) {
        // A message whose text is blank after trimming counts as saying nothing.
        EXPECT_FALSE(message.text.trimmed().isEmpty()) << operation.name;
    }
    EXPECT_EQ(Snap(account), before) << operation.name;
    // No input hold may be left once the operation ends.
    EXPECT_FALSE(InputHold::IsHeld());
    EXPECT_TRUE(panes().mainWindow->isVisible());
    // Fetched again, because the operation may have changed which widget is its button, as card
    // lookup does when it moves to manual entry.
    QWidget* after = operation.button(*this);
    if (buttonEnabled && after != nullptr) {
        EXPECT_TRUE(after->isEnabled()) << operation.name << ": its button did not come back";
    }
}

// Every operation with every bad answer, except where the success word alone (bare, or before a
// zero byte) is a whole success and so no bad answer at all.
std::vector<std::tuple<int, Bad>> BadAnswerCases() {
    std::vector<std::tuple<int, Bad>> cases;
    for (int n = 0; n < static_cast<int>(Operations().size()); ++n) {
        const bool wordAloneSucceeds =
            !Operations().at(static_cast<std::size_t>(n)).successCarriesData;
        for (const Bad bad : {Bad::Empty, Bad::OneField, Bad::SuccessWithoutData, Bad::Megabyte,
                              Bad::NotGbk, Bad::ZeroByte, Bad::Stall}) {
            // Of the 18 operations, the 12 whose success carries data take all 7 kinds and the
            // other 6 take 5, giving 84 + 30 = 114 cases.
            if (!wordAloneSucceeds || (bad != Bad::SuccessWithoutData && bad != Bad::ZeroByte)) {
                cases.emplace_back(n, bad);
            }
        }
    }
    return cases;
}

// Each test name is the operation name with any non-alphanumeric character turned into '_', then
// '_' and the kind: "card lookup" with Stall gives card_lookup_Stall, since gtest accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryScript, BadAnswersTest, ::testing::ValuesIn(BadAnswerCases()),
    [](const ::testing::TestParamInfo<std::tuple<int, Bad>>& info) {
        std::string name = Operations().at(static_cast<std::size_t>(std::get<0>(info.param))).name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name + "_" + Name(std::get<1>(info.param));
    });

}  // namespace
}  // namespace velmora::testing
