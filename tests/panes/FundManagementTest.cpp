// The fund management pane: top-up and its channels, the QR layer, withdrawal with the bank card
// dialog, and the credit transfer.
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "funds/AmountRules.h"
#include "funds/BankCardDialog.h"
#include "funds/CreditTransferPane.h"
#include "funds/FundManagementPane.h"
#include "funds/QrPaymentWindow.h"
#include "funds/WithdrawalPane.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"

namespace velmora::testing {
namespace {

// Builds the windows before each test. Any QR layer left open is deleted afterwards so that none
// carries into the next test.
class FundManagementTest : public ClientFixture {
protected:
    void SetUp() override { BuildWindows(); }
    void TearDown() override { delete QrPaymentWindow::Current(); }

    // Fills in the fields SampleLoginFields gives, applies the account state to the panes and
    // opens the fund management pane. Every test that touches the panes calls this first.
    void LogIn() {
        FillAccount(SampleLoginFields());
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
        SelectNavigation(context, NavPane::FundManagement);
    }

    FundManagementPane& fund() { return *panes().fundManagement; }
    WithdrawalPane& withdrawal() { return *panes().withdrawal; }
    CreditTransferPane& transfer() { return *panes().creditTransfer; }

    // Returns the fields of the single exchange with the script, minus the first and last field.
    // The test fails if that script was sent any number of times other than once.
    std::vector<std::string> Sent(const std::string& script) {
        const auto exchanges = transport.exchangesWith(script);
        EXPECT_EQ(exchanges.size(), 1u) << script;
        return exchanges.empty() ? std::vector<std::string>()
                                 : std::vector<std::string>(exchanges[0].fields.begin() + 1,
                                                            exchanges[0].fields.end() - 1);
    }
};

TEST_F(FundManagementTest, AmountsAreNormalisedAsTheFundPanesUseThem) {
    // Normalisation drops the sign, rounds to two decimals half away from zero on the typed
    // digits, and drops trailing zeros. So "49.999" gives "50" and "100.10" gives "100.1".
    // Anything not read as a plain amount gives "0".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"-12.5", "12.5"},
        {"49.999", "50"},
        {"12.345", "12.35"},
        {"0", "0"},
        {"", "0"},
        {"abc", "0"},
        {"-60", "60"},
        {"100.10", "100.1"},
        // Rounded on the typed digits, half away from zero, where a double would round 1.005
        // down; an exponent or a thousands separator is no typed amount.
        {"1.005", "1.01"},
        {"-2.675", "2.68"},
        {"0.004", "0"},
        {" 7 ", "7"},
        {"+5", "5"},
        {".5", "0.5"},
        {"1e3", "0"},
        {"1,000", "0"},
        {"999999999999", "999999999999"},
    };
    for (const auto& [typed, normalised] : cases) {
        EXPECT_EQ(NormalisedAmountText(QString::fromUtf8(typed)), QString::fromUtf8(normalised))
            << typed;
    }
}

TEST_F(FundManagementTest, TabsShowTheirSubPanes) {
    LogIn();
    // The tabs stand 52 pixels apart: tab 1 at y 2 and tab 3 at y 104, each 50 high.
    EXPECT_EQ(fund().tabButton(1)->geometry(), QRect(3, 2, 176, 50));
    EXPECT_EQ(fund().tabButton(3)->geometry(), QRect(3, 104, 176, 50));
    // Ending on tab 1 checks that the top-up tab hides both sub-panes again.
    for (int tab : {2, 3, 1}) {
        QTest::mouseClick(fund().tabButton(tab), Qt::LeftButton);
        EXPECT_EQ(fund().selectedTab(), tab);
        EXPECT_EQ(transfer().isVisible(), tab == 2);
        EXPECT_EQ(withdrawal().isVisible(), tab == 3);
    }
    // The balance comes from the account state that LogIn applied.
    EXPECT_EQ(fund().balanceLabel()->text(), QStringLiteral("4990.5元"));
}

// The top-up controls are made when the pane is first shown; a sub-pane shown before then still
// stands over them where they overlap.
TEST_F(FundManagementTest, ASubPaneShownEarlierStaysOverTheTopUpControls) {
    // Shown before LogIn, so before the fund pane creates its top-up controls.
    transfer().show();
    LogIn();
    ASSERT_TRUE(transfer().isVisible());
    // The balance, the channel box, the picture in it and the confirmation box.
    for (const QPoint& at :
         {QPoint(320, 20), QPoint(220, 80), QPoint(500, 150), QPoint(250, 420)}) {
        SCOPED_TRACE(::testing::Message() << at.x() << "," << at.y());
        // childAt returns the topmost child at the point, so each probe must land in the transfer
        // pane or in a child of it.
        QWidget* top = fund().childAt(at);
        EXPECT_TRUE(top == &transfer() || transfer().isAncestorOf(top));
    }
}

TEST_F(FundManagementTest, ThePayButtonFollowsTheNoticeAndChannelsMarkThemselves) {
    LogIn();
    // The pane opens on the kuaijie channel, and the pay button stays disabled until the notice is
    // ticked.
    EXPECT_EQ(fund().TopUpChannel(), "kuaijie");
    EXPECT_FALSE(fund().payButton()->isEnabled());
    QCheckBox* notice = fund().noticeBox()->checkBox();
    for (bool ticked : {true, false, true}) {
        // The click lands 6 pixels in, on the box itself. Each click flips it, and the pay
        // button's state follows.
        QTest::mouseClick(notice, Qt::LeftButton, Qt::NoModifier, QPoint(6, notice->height() / 2));
        EXPECT_EQ(fund().noticeBox()->isChecked(), ticked);
        EXPECT_EQ(fund().payButton()->isEnabled(), ticked);
    }
    // Clicking channel 5's radio button selects weixin and marks only that channel in the
    // highlight colour.
    QTest::mouseClick(fund().channelButton(5)->radioButton(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(6, 8));
    EXPECT_EQ(fund().TopUpChannel(), "weixin");
    EXPECT_EQ(fund().channelButton(5)->textColour(), QColor(0, 136, 255));
    EXPECT_EQ(fund().channelButton(1)->textColour(), QColor(Qt::black));
}

TEST_F(FundManagementTest, TopUpAnswersByChannel) {
    LogIn();
    // Each case gives the channel, the amount, the script's answer and what must follow: the first
    // message, whether a browser opened and whether the QR layer appeared.
    const struct {
        const char* channel;
        const char* amount;
        const char* answer;
        const char* message;  // null: none
        bool browser;
        bool qr;
    } cases[] = {
        {"kuaijie", "0", "", "金额输入有误", false, false},
        {"kuaijie", "abc", "", "金额输入有误", false, false},
        {"kuaijie", "-12.5", "成功#<>#http://pay.example/p?no=1", "确定向账户充值 12.5 元吗？",
         true, false},
        {"kuaijie", "100", "成功#<>#a#<>#b", nullptr, false, false},
        {"qq", "100", "维护", "该充值渠道正在维护,请使用其他充值方式", false, false},
        {"zhifubao", "88.888", "http://pay.example/confirm?no=7#<>#x", nullptr, false, true},
        {"xinyongka", "100", "信用卡支付暂未开通", "信用卡支付暂未开通", false, false},
        {"weixin", "100", "", "网络原因导致数据传输失败,请检查网络并在稍后重试", false, false},
        // Wallets' own schemes are links to draw, separators and all.
        {"weixin", "100", "weixin://wxpay/bizpayurl?pr=AbC123x", nullptr, false, true},
        {"qq", "100", "mqqapi://forward/url?src_type=web&url=x#<>#y", nullptr, false, true},
        {"zhifubao", "100", "alipays://platformapi/startapp?appId=1", nullptr, false, true},
        {"weixin", "100", "登录失败", "登录失败", false, false},
        {"weixin", "100", "weixin://", "weixin://", false, false},
        {"weixin", "100", "://wxpay/x", "://wxpay/x", false, false},
        {"weixin", "100", "1weixin://wxpay/x", "1weixin://wxpay/x", false, false},
        {"weixin", "100", "支付://wxpay/x", "支付://wxpay/x", false, false},
        {"weixin", "100", "失败 http://x", "失败 http://x", false, false},
        // A wallet answer that is no link is a refusal, never a code to scan.
        {"weixin", "60000", "单笔充值金额不能大于50000元", "单笔充值金额不能大于50000元", false,
         false},
    };
    // In these rows, "成功#<>#" followed by an http link on kuaijie opens a browser after
    // confirmation, while an http link on zhifubao is drawn as a code. Each malformed
    // wallet-looking answer in the rows is shown as a message instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.channel) + " " + c.amount);
        // Reset for each case: the prompter answers Yes to the confirmation. Any previous QR layer
        // is deleted so that Current() reflects only this case.
        prompter.messages.clear();
        prompter.openedUrls.clear();
        prompter.systemResults = {SystemResult::Yes};
        delete QrPaymentWindow::Current();
        transport.setAnswer("jiakuan.php", c.answer);
        fund().ChooseChannel(c.channel);
        fund().noticeBox()->setChecked(true);
        // The button is enabled here so the check below shows that RequestTopUp leaves it enabled
        // whatever the answer.
        fund().payButton()->setEnabled(true);
        fund().amountBox()->setValue(QString::fromUtf8(c.amount));
        const std::size_t sent = transport.count("jiakuan.php");
        fund().RequestTopUp();
        if (c.message == nullptr) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_FALSE(prompter.messages.empty());
            EXPECT_EQ(prompter.messages.front().text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(!prompter.openedUrls.isEmpty(), c.browser);
        EXPECT_EQ(QrPaymentWindow::Current() != nullptr, c.qr);
        EXPECT_TRUE(fund().payButton()->isEnabled());
        // An amount refused locally must never reach the server.
        if (QString(c.message) == QStringLiteral("金额输入有误")) {
            EXPECT_EQ(transport.count("jiakuan.php"), sent);
        }
    }
    // The amount went as normalised, with the channel and the fixed "1".
    const auto requests = transport.exchangesWith("jiakuan.php");
    // The first top-up actually sent is the "-12.5" case, because the "0" and "abc" cases stop
    // before sending. That is why the amount field reads "12.5".
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(
        std::vector<std::string>(requests[0].fields.begin() + 1, requests[0].fields.end() - 1),
        (std::vector<std::string>{"demo02", "secret", "kuaijie", "12.5", "1"}));
    // After its refusal the box keeps the last case's amount.
    EXPECT_EQ(fund().amountBox()->value(), "60000");
}

// What zbarimg reads in `image`; none when zbarimg is not installed.
std::optional<std::string> ReadQrCode(const QImage& image) {
    // Without the program at this fixed path there is no reader, and the caller skips its check.
    if (!QFile::exists(QStringLiteral("/usr/bin/zbarimg"))) {
        return std::nullopt;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("code.png"));
    image.save(file, "PNG");
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/zbarimg"),
                 {QStringLiteral("-q"), QStringLiteral("--raw"), file});
    // Waits up to ten seconds for the reader to finish.
    reader.waitForFinished(10000);
    QByteArray text = reader.readAllStandardOutput();
    // The trailing newline is dropped so the text compares equal to the link.
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    // A string comes back even when nothing decodes, so an empty string means no code was read,
    // not that zbarimg is missing.
    return text.toStdString();
}

TEST_F(FundManagementTest, TheQrLayerShowsTheCodeOfTheWholeLinkOverTheWindow) {
    LogIn();
    const std::string link = "http://pay.example/confirm?no=7&t=ab#<>#x";
    transport.setAnswer("jiakuan.php", link);
    fund().ChooseChannel("zhifubao");
    fund().payButton()->setEnabled(true);
    fund().noticeBox()->setChecked(true);
    fund().amountBox()->setValue("20");
    const std::size_t exchanges = transport.exchanges().size();
    fund().RequestTopUp();

    // The layer belongs to the main window and covers all 902 by 641 pixels of it.
    QrPaymentWindow* layer = QrPaymentWindow::Current();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parentWidget(), panes().mainWindow);
    EXPECT_EQ(layer->geometry(), QRect(0, 0, 902, 641));
    EXPECT_EQ(layer->titleLabel()->text(), QStringLiteral("手机支付宝扫码支付"));
    EXPECT_EQ(layer->amountLabel()->text(), QStringLiteral("20元"));
    // Drawn here, as large as the outside QR pages drew it, into the same frame; the link went
    // nowhere but in the top-up's own answer.
    EXPECT_EQ(layer->code()->geometry(), QRect(18, 16, 218, 218));
    // The code is drawn at 300 by 300 and shown in the 218 by 218 frame.
    EXPECT_EQ(layer->code()->pixmap().size(), QSize(300, 300));
    // Exactly one more exchange, the top-up itself, and no fetch: the link is only encoded, never
    // requested.
    EXPECT_EQ(transport.exchanges().size(), exchanges + 1);
    EXPECT_TRUE(transport.fetches().empty());
    // Checked only when zbarimg is installed.
    if (const auto text = ReadQrCode(layer->code()->pixmap().toImage())) {
        EXPECT_EQ(*text, link);
    }
    // The QPointer turns null once the layer is deleted. Closing defers the deletion, so the
    // posted DeferredDelete events are sent before the check.
    QPointer<QrPaymentWindow> alive(layer);
    QTest::mouseClick(layer->closeButton(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
}

TEST_F(FundManagementTest, QrCodesReadBackAsTheirLinks) {
    // A blank picture is enough to learn whether zbarimg is present, since ReadQrCode gives a
    // value whenever it is.
    if (!ReadQrCode(QImage(8, 8, QImage::Format_RGB32))) {
        GTEST_SKIP() << "zbarimg is not installed";
    }
    // Built to 622 characters, to exercise a large code.
    const std::string longLink = "https://pay.example/p/" + std::string(600, 'k');
    for (const std::string& link :
         {std::string("weixin://wxpay/bizpayurl?pr=AbC123x"),
          std::string(
              "http://127.0.0.1:9580/pay/2024010112345678/0123456789abcdef0123456789abcdef"),
          std::string("mqqapi://forward/url?a=1&b=2#<>#y"), longLink}) {
        SCOPED_TRACE(link);
        const QImage code = QrPaymentWindow::DrawCode(QString::fromStdString(link), 300);
        ASSERT_EQ(code.size(), QSize(300, 300));
        EXPECT_EQ(ReadQrCode(code).value_or(""), link);
    }
    // A link no code can hold gives no picture rather than a wrong one.
    EXPECT_TRUE(QrPaymentWindow::DrawCode(QString(3000, QChar('x')), 300).isNull());
}

TEST_F(FundManagementTest, WithdrawalChecksComeInOrder) {
    LogIn();
    // The cases follow the order of the checks. Each breaks one rule while passing every rule
    // before it, so its message shows which check comes first. The 199.99 against 200 case shows
    // the funds comparison is exact to the fen.
    const struct {
        const char* name;
        Money funds;
        Money withdrawing;
        bool card;
        const char* amount;
        const char* password;
        const char* message;  // null: sent
        int icon;
    } cases[] = {
        {"no card", 5000_yuan, Money(), false, "200", "p",
         "您尚未绑定提现银行卡,请先进行银行卡绑定", MessageIcon::Information},
        {"empty", 5000_yuan, Money(), true, "", "p", "提现金额填写有误", MessageIcon::Error},
        {"zero", 5000_yuan, Money(), true, "0", "p", "提现金额填写有误", MessageIcon::Error},
        {"above the funds", 150_yuan, Money(), true, "200", "p", "提现金额不能大于账户资金",
         MessageIcon::Warning},
        {"one fen above the funds", 199.99_yuan, Money(), true, "200", "p",
         "提现金额不能大于账户资金", MessageIcon::Warning},
        {"99.99", 5000_yuan, Money(), true, "99.99", "p", "提现金额不能小于100元",
         MessageIcon::Warning},
        {"30000.01", 50000_yuan, Money(), true, "30000.01", "p", "单次提现金额不能大于3万元",
         MessageIcon::Warning},
        {"pending", 5000_yuan, 300_yuan, true, "200", "p",
         "为了您的账户资金安全,一个账户同时只能进行一笔资金提现,"
         "请等待您账户中上一提现订单处理完成后"
         "再次提交",
         MessageIcon::Information},
        {"no password", 5000_yuan, Money(), true, "200", "", "请输入支付密码",
         MessageIcon::Warning},
        {"100", 5000_yuan, Money(), true, "100", "p", nullptr, 0},
        {"30000", 50000_yuan, Money(), true, "30000", "p", nullptr, 0},
    };
    // Every withdrawal that passes the checks gets this refusal, so the sent cases also show
    // exactly one message.
    transport.answer("tixian.php", "余额不足");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        account.AccountFunds = c.funds;
        account.WithdrawingFunds = c.withdrawing;
        account.BankCardNumber = c.card ? QStringLiteral("6222020200112233445") : QString();
        withdrawal().amountBox()->setValue(QString::fromUtf8(c.amount));
        withdrawal().passwordBox()->setValue(QString::fromUtf8(c.password));
        const std::size_t sent = transport.count("tixian.php");
        withdrawal().RequestWithdrawal();
        ASSERT_EQ(prompter.messages.size(), 1u);
        if (c.message != nullptr) {
            EXPECT_EQ(prompter.last()->text, QString::fromUtf8(c.message));
            EXPECT_EQ(prompter.last()->icon, c.icon);
            EXPECT_EQ(prompter.last()->title, QStringLiteral("提示"));
            // A case refused by a check sends nothing.
            EXPECT_EQ(transport.count("tixian.php"), sent);
        } else {
            EXPECT_EQ(transport.count("tixian.php"), sent + 1);
            EXPECT_EQ(prompter.last()->text, QStringLiteral("余额不足"));  // the refusal as sent
        }
        // The button is enabled again after every outcome.
        EXPECT_TRUE(withdrawal().withdrawButton()->isEnabled());
    }
    // The last case sent is "30000", and field 4 of its request carries the amount as typed.
    EXPECT_EQ(transport.exchangesWith("tixian.php").back().fields.at(4), "30000");
}

TEST_F(FundManagementTest, AWithdrawalMovesTheFundsAndAWrongPasswordEmptiesOnlyItsBox) {
    LogIn();
    account.BankCardNumber = QStringLiteral("6222020200112233445");
    withdrawal().amountBox()->setValue(QStringLiteral("150.5"));
    withdrawal().passwordBox()->setValue(QStringLiteral("pay123456"));
    transport.answer("tixian.php", "失败");
    // This answer is reported as a wrong payment password, which empties only the password box and
    // keeps the amount.
    withdrawal().RequestWithdrawal();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("支付密码验证错误,请重新填写"));
    EXPECT_EQ(prompter.last()->title, QStringLiteral("提现失败"));
    EXPECT_TRUE(withdrawal().passwordBox()->value().isEmpty());
    EXPECT_EQ(withdrawal().amountBox()->value(), "150.5");

    // A full success answer carries the new balance, the amount being withdrawn and the arrival
    // time, in that order, and each is written into the account.
    transport.setAnswer("tixian.php", "成功#<>#4840#<>#150.5#<>#2026-12-14 18:00");
    withdrawal().passwordBox()->setValue(QStringLiteral("pay123456"));
    withdrawal().RequestWithdrawal();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("提现成功,您的提现资金将在一个工作日被处理"));
    EXPECT_EQ(prompter.last()->title, QStringLiteral("操作成功"));
    EXPECT_EQ(account.AccountFunds, 4840_yuan);
    EXPECT_EQ(account.WithdrawingFunds, 150.5_yuan);
    EXPECT_EQ(account.WithdrawalArrivalTime, QStringLiteral("2026-12-14 18:00"));
    EXPECT_TRUE(withdrawal().amountBox()->value().isEmpty());
    // The available box shows the new balance with a thousands separator and two decimals.
    EXPECT_EQ(withdrawal().availableBox()->value(), QStringLiteral("4,840.00 元"));
    EXPECT_EQ(transport.exchangesWith("tixian.php").back().fields.at(4), "150.5");

    // A "成功" without the balances sets nothing.
    account.WithdrawingFunds = Money();
    transport.setAnswer("tixian.php", "成功");
    withdrawal().amountBox()->setValue(QStringLiteral("200"));
    withdrawal().passwordBox()->setValue(QStringLiteral("pay123456"));
    withdrawal().RequestWithdrawal();
    // A bare "成功" is shown as it came and leaves the balance at 4840.
    EXPECT_EQ(prompter.lastText(), QStringLiteral("成功"));
    EXPECT_EQ(account.AccountFunds, 4840_yuan);
}

TEST_F(FundManagementTest, TheAmountBoxNeverKeepsANegativeAmount) {
    LogIn();
    // The minus sign is dropped and the value rounded half away from zero to two decimals, so
    // -150.555 gives 150.56.
    withdrawal().amountBox()->setValue(QStringLiteral("-150.555"));
    withdrawal().NormaliseAmountBox();
    EXPECT_EQ(withdrawal().amountBox()->value(), "150.56");
}

TEST_F(FundManagementTest, TheCardPaneShowsTheBoundCard) {
    LogIn();
    EXPECT_EQ(withdrawal().cardButton()->text(), QStringLiteral("修改银行卡"));
    EXPECT_EQ(withdrawal().holderLabel()->text(), QStringLiteral("张三"));
    EXPECT_EQ(withdrawal().cardInfoLabel()->text(), QStringLiteral("中国工商银行 北京分行"));
    // Without a card the button offers to add one and the card label shows dashes. Setting the
    // session state with true then changes the label to a single dash and disables withdrawing.
    account.BankCardNumber.clear();
    ApplyAccountState(context);
    EXPECT_EQ(withdrawal().cardButton()->text(), QStringLiteral("添加银行卡"));
    EXPECT_EQ(withdrawal().cardLabel()->text(), QStringLiteral("------"));
    SetPaneSessionState(context, true);
    EXPECT_EQ(withdrawal().cardLabel()->text(), QStringLiteral("-"));
    EXPECT_FALSE(withdrawal().withdrawButton()->isEnabled());
}

TEST_F(FundManagementTest, TheBankCardDialogMovesThroughItsStages) {
    LogIn();
    // For each lookup answer: the stage the dialog ends in, the message shown and whether the
    // typed number is kept.
    const struct {
        const char* answer;
        BankCardDialog::Stage stage;
        const char* message;  // null: none
        bool numberKept;
    } cases[] = {
        {"不是正确的的银行卡号", BankCardDialog::Stage::NumberEntry,
         "不是正确的银行卡号,请确认后重新输入", false},
        {"失败", BankCardDialog::Stage::NumberEntry, "未知原因导致查询失败,请退出系统后重试", true},
        {"信用卡", BankCardDialog::Stage::NumberEntry,
         "不能绑定信用卡等特殊卡种为提现银行卡,请更换为普通储蓄卡", false},
        {"", BankCardDialog::Stage::NumberEntry, "网络原因导致数据传输失败,请检查网络并在稍后重试",
         true},
        {"成功#<>#工商银行#<>#借记卡 北京分行", BankCardDialog::Stage::LookedUp, nullptr, true},
        {"暂无记录", BankCardDialog::Stage::ManualEntry,
         "未找到该卡号所对应的银行信息,确认卡号正确的话请手动填写相关信息", true},
        {"成功", BankCardDialog::Stage::ManualEntry,
         "未找到该卡号所对应的银行信息,确认卡号正确的话请手动填写相关信息", true},
        {"未能识别的银行卡号:622202", BankCardDialog::Stage::ManualEntry,
         "未找到该卡号所对应的银行信息,确认卡号正确的话请手动填写相关信息", true},
        {"查询错误:不是正确的的银行卡号", BankCardDialog::Stage::ManualEntry,
         "未找到该卡号所对应的银行信息,确认卡号正确的话请手动填写相关信息", true},
        // Any other answer is said as it came.
        {"登录失败", BankCardDialog::Stage::ManualEntry, "登录失败", true},
        {"卡信息服务维护中", BankCardDialog::Stage::ManualEntry, "卡信息服务维护中", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        prompter.messages.clear();
        transport.setAnswer("chaxunkaxinxi.php", c.answer);
        // A fresh dialog for each case, so every lookup starts from number entry.
        BankCardDialog dialog(context, panes().mainWindow);
        dialog.numberBox()->setValue(QStringLiteral("6222020200112233445"));
        dialog.LookUpBankCard();
        EXPECT_EQ(dialog.stage(), c.stage);
        if (c.message == nullptr) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.last()->text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(dialog.numberBox()->value().isEmpty(), !c.numberKept);
        const bool entry = c.stage == BankCardDialog::Stage::NumberEntry;
        // Only number entry accepts a number and a query, and only manual entry lets the bank and
        // remark be typed. A successful lookup locks all four and fills the bank and remark from
        // the answer.
        EXPECT_EQ(dialog.numberBox()->isEnabled(), entry);
        EXPECT_EQ(dialog.queryButton()->isEnabled(), entry);
        EXPECT_EQ(dialog.bankList()->isEnabled(), c.stage == BankCardDialog::Stage::ManualEntry);
        EXPECT_EQ(dialog.remarkBox()->isEnabled(), c.stage == BankCardDialog::Stage::ManualEntry);
        if (c.stage == BankCardDialog::Stage::LookedUp) {
            EXPECT_EQ(dialog.bankList()->comboBox()->currentText(), QStringLiteral("工商银行"));
            EXPECT_EQ(dialog.remarkBox()->value(), QStringLiteral("借记卡 北京分行"));
        }
    }
}

TEST_F(FundManagementTest, BindingACardAsksFirstAndWritesTheCardEverywhere) {
    LogIn();
    account.BankCardNumber.clear();
    transport.setAnswer("chaxunkaxinxi.php", "暂无记录");
    BankCardDialog dialog(context, panes().mainWindow);
    dialog.numberBox()->setValue(QStringLiteral("6217001234567891"));
    dialog.LookUpBankCard();
    // Clears the manual-entry message from the lookup so the checks below see only the binding
    // messages.
    prompter.messages.clear();
    // An empty remark is refused before anything is asked.
    dialog.bankList()->comboBox()->setEditText(QStringLiteral("建设银行"));
    // An empty remark is refused before any confirmation is asked.
    dialog.BindBankCard();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("请完整填写提现银行卡信息"));
    dialog.remarkBox()->setValue(QStringLiteral("北京分行"));
    // Cancelling the confirmation sends no binding request.
    prompter.systemResults = {SystemResult::Cancel};
    dialog.BindBankCard();
    EXPECT_EQ(prompter.lastText(),
              QStringLiteral("如果卡号错误或与您的姓名 张三 不匹配将导致提现失败\r\n"
                             "确认添加该银行卡为您的提现账号吗？"));
    EXPECT_EQ(transport.count("bdyhk.php"), 0u);

    // A refusal is shown as it came and binds nothing.
    transport.setAnswer("bdyhk.php", "卡号与姓名不符");
    prompter.systemResults = {SystemResult::Ok};
    dialog.BindBankCard();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("卡号与姓名不符"));
    EXPECT_TRUE(account.BankCardNumber.isEmpty());

    transport.setAnswer("bdyhk.php", "成功");
    // A successful binding uses up two Ok answers from the queue.
    prompter.systemResults = {SystemResult::Ok, SystemResult::Ok};
    dialog.BindBankCard();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("绑定成功"));
    EXPECT_EQ(account.BankCardNumber, QStringLiteral("6217001234567891"));
    EXPECT_EQ(account.BankName, QStringLiteral("建设银行"));
    EXPECT_EQ(withdrawal().cardButton()->text(), QStringLiteral("修改银行卡"));
    // After binding, the dialog closes as accepted and the withdrawal pane's button switches to
    // changing the card.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto binds = transport.exchangesWith("bdyhk.php");
    // The fields from index 3, minus the last, are the card number, the bank and the remark, in
    // that order.
    EXPECT_EQ(
        std::vector<std::string>(binds.back().fields.begin() + 3, binds.back().fields.end() - 1),
        (std::vector<std::string>{"6217001234567891", "建设银行", "北京分行"}));
}

TEST_F(FundManagementTest, TransferAmountsAndAnswers) {
    LogIn();
    account.AccountFunds = 1000_yuan;
    account.AvailableCredit = 300_yuan;
    // Funds of 1000 and credit of 300 bound the transfers in and out. The box is normalised first,
    // so "49.999" becomes 50 and meets the minimum while "49.99" is refused. "abc" becomes "0" and
    // stops with no message.
    const struct {
        bool in;
        const char* typed;
        const char* boxAfter;
        const char* message;  // the first message; null: none
        bool sent;
    } cases[] = {
        {true, "49.99", "49.99", "单次转入资金需在50元以上", false},
        {true, "49.999", "50", "确认将余额账户可用资金50元,转入至信用点账户吗？", true},
        {true, "-60", "60", "确认将余额账户可用资金60元,转入至信用点账户吗？", true},
        {true, "1000.01", "1000.01", "转入的资金不能大于账户可用资金", false},
        // All of it, to the fen, may go.
        {true, "1000", "1000", "确认将余额账户可用资金1000元,转入至信用点账户吗？", true},
        {true, "abc", "0", nullptr, false},
        {false, "0.5", "0.5", "确认将信用点账户中可用信用点0.5元,转出至账户余额吗？", true},
        {false, "300.01", "300.01", "转出的信用点不能大于账户可用信用点", false},
        {false, "300.00", "300", "确认将信用点账户中可用信用点300元,转出至账户余额吗？", true},
    };
    // Sent transfers are always answered with a failure here, so no case changes the balances.
    transport.answer("zhuanru.php", "转入失败");
    transport.answer("zhuanchu.php", "转出失败");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        // Yes to the confirmation in each case, so every transfer that passes the checks is sent.
        prompter.skinResults = {MessageResult::Yes};
        HintEdit* box = c.in ? transfer().inBox() : transfer().outBox();
        box->setValue(QString::fromUtf8(c.typed));
        const std::string script = c.in ? "zhuanru.php" : "zhuanchu.php";
        const std::size_t sent = transport.count(script);
        c.in ? transfer().TransferToCredit() : transfer().TransferToFunds();
        EXPECT_EQ(box->value(), QString::fromUtf8(c.boxAfter));
        if (c.message == nullptr) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_FALSE(prompter.messages.empty());
            EXPECT_EQ(prompter.messages.front().text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(transport.count(script), sent + (c.sent ? 1 : 0));
        // The transfer button is enabled again after every outcome.
        EXPECT_TRUE((c.in ? transfer().inButton() : transfer().outButton())->isEnabled());
    }
    // Answering "否(&N)" sends nothing.
    prompter.skinResults = {MessageResult::No};
    transfer().inBox()->setValue("70");
    transfer().TransferToCredit();
    // Three transfers in were sent above ("49.999", "-60" and "1000"). Answering No to the
    // confirmation leaves the count at three.
    EXPECT_EQ(transport.count("zhuanru.php"), 3u);
}

TEST_F(FundManagementTest, ATransferWritesBothBalancesAndEmptiesItsBox) {
    LogIn();
    account.AccountFunds = 1000_yuan;
    // The answer carries the new funds and the new credit, in that order.
    transport.answer("zhuanru.php", "成功#<>#900#<>#418.75");
    prompter.skinResults = {MessageResult::Yes};
    transfer().inBox()->setValue("100");
    transfer().TransferToCredit();
    // The request carries the login fields and the amount as typed.
    EXPECT_EQ(Sent("zhuanru.php"), (std::vector<std::string>{"demo02", "secret", "100"}));
    // Two messages: the confirmation first, then the success.
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.last()->text, QStringLiteral("已成功转入至信用点账户"));
    EXPECT_EQ(prompter.last()->title, QStringLiteral("转入成功"));
    EXPECT_EQ(account.AccountFunds, 900_yuan);
    EXPECT_EQ(account.AvailableCredit, 418.75_yuan);
    EXPECT_TRUE(transfer().inBox()->value().isEmpty());
    // Both labels show the new balances with two decimals.
    EXPECT_EQ(transfer().fundsLabel()->text(), QStringLiteral("900.00"));
    EXPECT_EQ(transfer().creditLabel()->text(), QStringLiteral("418.75"));
}

}  // namespace
}  // namespace velmora::testing
