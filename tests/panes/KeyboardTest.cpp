/*
 * Drives the client by keyboard alone. Keys go to the focus widget, or to the active window when
 * nothing has focus, and the tests check which widget holds focus, each pane's tab order and the
 * fields sent through the scripted transport. SetUp builds the windows, activates the main window
 * and registers canned GBK answers for the two fetched pages; TearDown deletes any payment dialog
 * still open. The helpers name tab stops for readable comparisons and strip the outer fields from
 * recorded exchanges. Several tests run whole tasks from choosing the pane to the final prompt.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "centre/PersonalCentrePane.h"
#include "funds/CreditTransferPane.h"
#include "funds/FundManagementPane.h"
#include "payment/PaymentPasswordDialog.h"
#include "protocol/Gbk.h"
#include "queries/IdCardQueryPage.h"
#include "queries/VerificationPane.h"
#include "recharge/FaceValueTile.h"
#include "recharge/GameCardPane.h"
#include "recharge/PhoneRechargePage.h"
#include "recharge/RechargePane.h"
#include "records/AccountRecordsPane.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/KeyboardFocus.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMenu.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// Prefixes of the two fetched pages; SetUp appends the phone number and `kId` to form the exact
// keys that the transport answers.
const std::string kLookup = "http://127.0.0.1:9580/mobinfo.do?mobilenum=";
const std::string kIdPage = "http://127.0.0.1:9580/idsearch/index.asp?action=idcard&userid=";
// The ID number typed in the lookup test; it is also the expected last field of the paid check.
const char* kId = "11010519491231002X";

// How a stop reads in the tables: its accessible name, else its caption or hint.
QString Describe(const QWidget* widget) {
    // An accessible name wins over every other source; the casts after it are tried in order, so a
    // skin control reports its text even if it also matches a later type.
    if (!widget->accessibleName().isEmpty()) {
        return widget->accessibleName();
    }
    if (const auto* control = qobject_cast<const SkinControl*>(widget)) {
        return control->text();
    }
    if (const auto* box = qobject_cast<const HintEdit*>(widget)) {
        return box->hint();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    // A combo box counts only when its current text is non-empty; an empty one falls through to
    // its class name.
    if (const auto* list = qobject_cast<const QComboBox*>(widget);
        list != nullptr && !list->currentText().isEmpty()) {
        return list->currentText();
    }
    // This fallback is why an empty combo appears as "QComboBox" in the recharge pane's expected
    // stops.
    return QString::fromLatin1(widget->metaObject()->className());
}

// Keeps the order of `widgets`, so a comparison checks the tab order as well as the set of stops.
QStringList Describe(const std::vector<QWidget*>& widgets) {
    QStringList names;
    for (const QWidget* widget : widgets) {
        names << Describe(widget);
    }
    return names;
}

// Everything below is done with keys sent to the widget that has the focus, as a keyboard would.
class KeyboardTest : public ClientFixture {
protected:
    // The main window must be active so that key clicks reach its focus widget, and so that
    // `Press` has a window to fall back on when nothing has focus.
    void SetUp() override {
        BuildWindows();
        QApplication::setActiveWindow(window.get());
        // Answers are registered by the full URL and converted from UTF-8 to GBK first; a fetch of
        // any other URL finds no answer here.
        transport.fetchAnswer(kLookup + "13800138000", Utf8ToGbk("13800138000|北京|移动"));
        transport.fetchAnswer(
            kIdPage + kId,
            Utf8ToGbk("<table><tr><td>性别：</td><td class=\"tdc2\">女</td></tr>"
                      "<tr><td>出生：</td><td class=\"tdc2\">1949年12月31日</td></tr>"
                      "<tr><td>发&nbsp;证&nbsp;地：</td><td class=\"tdc2\">北京市朝阳区</td></tr>"
                      "</table>"));
    }
    // Deleting a null pointer does nothing, so tests that already closed and flushed the dialog
    // end the same way.
    void TearDown() override { delete PaymentPasswordDialog::Current(); }

    // Logs in with the sample fields and the given available credit, then selects the centre. The
    // default of 318.75 is the credit that the transfer and sign-in answers build on.
    void LogIn(Money credit = 318.75_yuan) {
        FillAccount(SampleLoginFields());
        account.AvailableCredit = credit;
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
        SelectNavigation(context, NavPane::Centre);
    }

    static QWidget* Focus() { return QApplication::focusWidget(); }

    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // An `ASSERT` inside a helper returns only from the helper, so the calling test goes on
        // after a failure here.
        QWidget* target = Focus() != nullptr ? Focus() : QApplication::activeWindow();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }

    // Typed key by key; a character with no key of its own arrives as an input method's would.
    void Type(const QString& text) {
        ASSERT_NE(Focus(), nullptr);
        for (const QChar c : text) {
            // ASCII characters are sent as real key clicks. Anything else, such as a Chinese name,
            // arrives as an unknown key carrying that text, in the way an input method commits it.
            if (c.unicode() < 128) {
                QTest::keyClick(Focus(), c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Click, Focus(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
        }
    }

    // Presses Tab until `target` has the focus; fails when a whole round does not reach it.
    void TabTo(const QWidget* target) {
        // Stops after 80 presses, which is more than any pane's round of stops; the failure
        // message names the missing target through `Describe`.
        for (int i = 0; i < 80 && Focus() != target; ++i) {
            Press(Qt::Key_Tab);
        }
        ASSERT_EQ(Focus(), target) << Describe(target).toStdString();
    }

    // The stops of the shown pane: the main window's, after its seven navigation buttons.
    QStringList PaneStops() {
        // The main window's tab order must begin with navigation buttons 1 to `NavButtonCount`, in
        // order. These are checked with `EXPECT` and then dropped, so each case lists only its
        // pane's stops.
        std::vector<QWidget*> stops = TabOrder(window.get());
        for (int n = 1; n <= MainWindow::NavButtonCount; ++n) {
            EXPECT_EQ(stops.at(static_cast<std::size_t>(n - 1)), window->navButton(n));
        }
        stops.erase(stops.begin(), stops.begin() + MainWindow::NavButtonCount);
        return Describe(stops);
    }

    // The fields of the exchanges with a script, without "zb_" and the signature.
    std::vector<std::vector<std::string>> Sent(const std::string& script) {
        std::vector<std::vector<std::string>> sent;
        for (const auto& exchange : transport.exchangesWith(script)) {
            // Drops the first and last field of each exchange. For example, {prefix, demo02,
            // secret, PC, signature} becomes {demo02, secret, PC}.
            sent.emplace_back(exchange.fields.begin() + 1, exchange.fields.end() - 1);
        }
        return sent;
    }

    // The payment dialog takes the keys: without a window manager it is made active here.
    PaymentPasswordDialog* ActiveDialog() {
        // `Current` is null when no dialog is open. Without a window manager nothing activates the
        // new dialog, so it is activated here before keys are sent to it.
        PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current();
        if (dialog != nullptr) {
            QApplication::setActiveWindow(dialog);
        }
        return dialog;
    }
};

// Compares, for every pane and side page, the stops after the navigation bar, starting with the
// logged-out login form. An unexpected, hidden or missing stop changes the list.
TEST_F(KeyboardTest, EveryPaneIsTabbedInVisualOrderWithNothingHiddenOrCovered) {
    // Logged out: the login form (whose two boxes hand Tab to each other).
    EXPECT_EQ(PaneStops(),
              QStringList({"用户名", "登录密码", "登录", "登录系统", "立即注册", "找回密码"}));
    LogIn();
    RechargePane& recharge = *panes().recharge;
    const struct {
        const char* name;
        std::function<void()> show;
        QStringList stops;
    } cases[] = {
        {"用户中心",
         [this] { SelectNavigation(context, NavPane::Centre); },
         {"头像", "签 到", "刷 新", "任 务", "修改密码", "账户升级", "我的特权", "点击升级",
          "设置自动签到", "账户充值", "资金提现", "余额转信用点", "信用点转余额"}},
        {"手机充值",
         [&] { SelectNavigation(context, NavPane::Recharge); },
         {"手机充值", "流量直充", "腾讯系列直充", "加油卡充值", "固话/宽带充值", "游戏充值",
          "支持移动/联通/电信", "10元", "QComboBox"}},
        {"流量直充",
         [&] { recharge.SelectRechargePage(2); },
         {"手机充值", "流量直充", "腾讯系列直充", "加油卡充值", "固话/宽带充值", "游戏充值",
          "支持移动/联通/电信 全国流量", "10M"}},
        {"腾讯系列直充",
         [&] { recharge.SelectRechargePage(3); },
         {"手机充值", "流量直充", "腾讯系列直充", "加油卡充值", "固话/宽带充值", "游戏充值",
          "请输入腾讯QQ号码", "查询昵称", "Q币充值：", "业务充值：", "充值数量", "查询价格"}},
        {"加油卡充值",
         [&] { recharge.SelectRechargePage(4); },
         {"手机充值", "流量直充", "腾讯系列直充", "加油卡充值", "固话/宽带充值", "游戏充值",
          "支持中国石化/中国石油", "中国石油", "50元", "输入持卡人手机号"}},
        {"固话/宽带充值",
         [&] { recharge.SelectRechargePage(5); },
         {"手机充值", "流量直充", "腾讯系列直充", "加油卡充值", "固话/宽带充值", "游戏充值",
          "充值号码", "中国电信", "固话充值", "10元"}},
        {"游戏充值",
         [&] { recharge.SelectRechargePage(6); },
         {"手机充值", "流量直充", "腾讯系列直充", "加油卡充值", "固话/宽带充值", "游戏充值",
          "游戏充值"}},
        {"身份证效验",
         [this] { SelectNavigation(context, NavPane::Verification); },
         {"身份证效验", "银行卡匹配", "手机号实名", "企业工商信息", "姓名", "身份证号",
          "免费查询基础信息"}},
        {"银行卡匹配",
         [this] { panes().verification->SelectQueryPage(2); },
         {"身份证效验", "银行卡匹配", "手机号实名", "企业工商信息", "持卡人姓名", "银行卡号",
          "身份证号", "点击查询", "查询结果"}},
        {"手机号实名",
         [this] { panes().verification->SelectQueryPage(3); },
         {"身份证效验", "银行卡匹配", "手机号实名", "企业工商信息", "手机号", "姓名", "身份证号",
          "点击查询", "查询结果"}},
        {"企业工商信息",
         [this] { panes().verification->SelectQueryPage(4); },
         {"身份证效验", "银行卡匹配", "手机号实名", "企业工商信息", "企业名称或营业执照编号",
          "点击查询", "查询结果"}},
        {"便民魔方", [this] { SelectNavigation(context, NavPane::Tools); }, {"便民魔方"}},
        {"资金统计",
         [this] { SelectNavigation(context, NavPane::Statistics); },
         {"自动签到设置", "刷新签到记录", "设置心情"}},
        {"账户充值",
         [this] { SelectNavigation(context, NavPane::FundManagement); },
         {"账户充值", "信用转换", "资金提现", "充值金额", "银联无卡快捷支付",
          "我已了解：账户余额仅能提现至账户本人（注册时填写的姓名）银行卡中，请您谨慎选择充值/"
          "付款。"}},
        {"信用转换",
         [this] { panes().fundManagement->SelectFundTab(2); },
         {"账户充值", "信用转换", "资金提现", "金额", "转 入", "金额", "转 出"}},
        {"资金提现",
         [this] { panes().fundManagement->SelectFundTab(3); },
         {"账户充值", "信用转换", "资金提现", "修改银行卡", "可提现金额", "本次提现金额",
          "支付密码", "提 现"}},
        {"账户记录",
         [this] { SelectNavigation(context, NavPane::AccountRecords); },
         {"缴费充值记录", "今天", "搜索", "账户记录"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // The list is built a second time only to join it into one readable line in the failure
        // output.
        EXPECT_EQ(PaneStops(), c.stops) << PaneStops().join(QStringLiteral(" | ")).toStdString();
    }
}

// At start the keys go into the login pane's user-name box, as after a logout: a name typed at
// once is not lost on the navigation bar.
TEST_F(KeyboardTest, AtStartANameTypedAtOnceGoesIntoTheUserNameBox) {
    // No focus is set by the test: the login pane's user name box must hold focus straight after
    // `SetUp`.
    EXPECT_EQ(Focus(), panes().login->userNameBox());
    Type(QStringLiteral("demo02"));
    EXPECT_EQ(panes().login->userNameBox()->value(), QStringLiteral("demo02"));
}

// The login script is answered with the sample fields joined by the protocol's separator. Tab
// moves from the name box to the password box, and Return submits. Focus must then land on the
// first stop of the centre's tab order.
TEST_F(KeyboardTest, LoginByKeysLeavesTheFocusOnTheCentresFirstControl) {
    transport.answer("denglu.php", SampleLoginFields().join(QStringLiteral("#<>#")).toStdString());
    panes().login->userNameBox()->setFocus();
    Type(QStringLiteral("demo02"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), panes().login->passwordBox());
    Type(QStringLiteral("secret1"));
    Press(Qt::Key_Return);
    ASSERT_TRUE(account.LoggedIn);
    // The first sent field is the typed user name.
    EXPECT_EQ(Sent("denglu.php").at(0).at(0), "demo02");
    EXPECT_EQ(Focus(), TabOrder(panes().personalCentre).front());
}

// Task: a phone recharge from the choice of the pane to the success box.
TEST_F(KeyboardTest, PhoneRechargeFromTheKeyboard) {
    // Ctrl+2 opens recharge with focus in the number box. The price script uses `setAnswer`
    // because it is queried three times in this test.
    LogIn();
    transport.setAnswer("chaxunjinhuojia.php", "成功#<>#48.5");
    PhoneRechargePage& phone = *panes().recharge->phonePage();
    Press(Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(panes().recharge->isVisible());
    EXPECT_EQ(Focus(), phone.numberBox());
    Type(QStringLiteral("13800138000"));

    // The tiles are one stop, the tile of the price shown (the page's 100); arrows and digits
    // choose, the focus stays on the chosen tile.
    TabTo(phone.tiles()->tile(QStringLiteral("100")));
    // From the 100 tile, Right moves to 200; typing 5 and then 0 jumps to the 50 tile. Each move
    // marks the tile, and each mark sends a new price query.
    Press(Qt::Key_Right);
    EXPECT_EQ(Focus(), phone.tiles()->tile(QStringLiteral("200")));
    Press(Qt::Key_5);
    Press(Qt::Key_0);
    EXPECT_EQ(Focus(), phone.tiles()->tile(QStringLiteral("50")));
    EXPECT_EQ(phone.tiles()->markedValue(), QStringLiteral("50"));
    const auto queries = Sent("chaxunjinhuojia.php");
    ASSERT_EQ(queries.size(), 3u);  // the number's default 100, then 200, then 50
    EXPECT_EQ(queries[1].back(), "200");
    EXPECT_EQ(queries[2].back(), "50");

    // Back in the number box, Enter opens the payment dialog once the price shows.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), phone.numberBox());
    Press(Qt::Key_Return);
    PaymentPasswordDialog* dialog = ActiveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(Focus(), dialog->passwordBox());
    Type(QStringLiteral("pay123456"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), dialog->payButton());
    // The answer is registered before Return, because pressing Return on the pay button submits at
    // once.
    transport.answer("chongzhijiekou.php", "成功#<>#270.25#<>#48.5");
    Press(Qt::Key_Return);
    // The sent fields are the user, the password, the payment password, the kind, the number, the
    // face value 50 and the price 48.5 taken from the last query's answer.
    EXPECT_EQ(Sent("chongzhijiekou.php"),
              (std::vector<std::vector<std::string>>{
                  {"demo02", "secret", "pay123456", "话费充值", "13800138000", "50", "48.5"}}));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("订单提交成功，等待充值"));
    // The dialog goes away through a deferred delete, so posted deletions are flushed before
    // `Current` can be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);
}

// Task: a free ID-card lookup, then the paid check.
TEST_F(KeyboardTest, IdCardLookupAndPaidCheckFromTheKeyboard) {
    // Ctrl+3 opens the verification pane on the ID card page with focus on the name box. Return in
    // the ID box runs the free lookup as one fetch, and the sex is read from the fetched table.
    LogIn();
    IdCardQueryPage& page = *panes().verification->idCardPage();
    Press(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(Focus(), page.nameBox());
    Type(QStringLiteral("张三"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), page.idNumberBox());
    Type(QString::fromLatin1(kId));
    Press(Qt::Key_Return);
    EXPECT_EQ(transport.fetches().size(), 1u);
    EXPECT_EQ(page.value(IdCardQueryPage::Sex)->text(), QStringLiteral("女"));
    ASSERT_TRUE(page.paidButton()->isEnabled());

    // Space on the paid button opens the payment dialog. Return there sends the paid check, and
    // the script's answer is shown as the verdict.
    TabTo(page.paidButton());
    Press(Qt::Key_Space);
    PaymentPasswordDialog* dialog = ActiveDialog();
    ASSERT_NE(dialog, nullptr);
    Type(QStringLiteral("pay123456"));
    transport.answer("bianminchaxun.php", "不一致");
    Press(Qt::Key_Return);
    EXPECT_EQ(Sent("bianminchaxun.php"),
              (std::vector<std::vector<std::string>>{
                  {"demo02", "secret", "pay123456", "身份证查询", "张三", kId}}));
    EXPECT_EQ(page.value(IdCardQueryPage::Verdict)->text(), QStringLiteral("不一致"));
}

// Task: a record listing by kind and span, then through its rows. (Copying a row's order number
// belongs to the list's own keys.)
TEST_F(KeyboardTest, RecordsAreListedAndWalkedFromTheKeyboard) {
    LogIn();
    AccountRecordsPane& records = *panes().accountRecords;
    // The records script answers with a header line naming the kind, two CRLF-separated rows and a
    // trailing status line, so two rows are expected.
    transport.setAnswer("chaxun.php",
                        "签到收入记录\r\n"
                        "2026121300000001#<>#签到#<>#手动#<>##<>#PC#<>##<>##<>#0.50#<>#成功#<>#"
                        "2026-12-13 10:00:00\r\n"
                        "2026121300000002#<>#签到#<>#自动#<>##<>#PC#<>##<>##<>#0.60#<>#成功#<>#"
                        "2026-12-12 10:00:00\r\n查找完成");
    // Ctrl+7 opens account records with focus on the kind combo. Down changes the combo's value
    // directly, without opening its list.
    Press(Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(Focus(), records.kindList()->comboBox());
    Press(Qt::Key_Down);
    EXPECT_EQ(records.kindList()->currentText(), QStringLiteral("签到收入记录"));
    TabTo(records.spanList()->comboBox());
    Press(Qt::Key_Down);
    EXPECT_EQ(records.spanList()->currentText(), QStringLiteral("昨天"));
    TabTo(records.searchButton());
    Press(Qt::Key_Return);
    ASSERT_EQ(Sent("chaxun.php").size(), 1u);
    // After the outer fields are stripped, fields 2 and 3 carry the chosen kind and span.
    EXPECT_EQ(Sent("chaxun.php")[0][2], "签到收入记录");
    EXPECT_EQ(Sent("chaxun.php")[0][3], "昨天");
    ASSERT_EQ(records.recordList()->topLevelItemCount(), 2);

    TabTo(records.recordList());
    // Home selects the first row and Down the second; Ctrl+C then copies the current row, which is
    // checked in the prompter's clipboard.
    Press(Qt::Key_Home);
    EXPECT_EQ(records.recordList()->currentItem(), records.recordList()->topLevelItem(0));
    Press(Qt::Key_Down);
    EXPECT_EQ(records.recordList()->currentItem(), records.recordList()->topLevelItem(1));
    // Ctrl+C copies the current row, its order number first.
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(prompter.clipboard.contains(QStringLiteral("2026121300000002")))
        << prompter.clipboard.toStdString();
    // Tab leaves the list.
    Press(Qt::Key_Tab);
    // Tab must move focus out of the list instead of moving between its rows.
    EXPECT_NE(Focus(), records.recordList());
}

// Task: a transfer into credit points, with the question confirmed.
TEST_F(KeyboardTest, CreditTransferFromTheKeyboard) {
    // Ctrl+6 opens fund management on the top-up tab, focused on its amount box. Ctrl+PgDown moves
    // to the transfer tab and focuses its in box, and Return asks for confirmation before sending.
    LogIn();
    CreditTransferPane& transfer = *panes().creditTransfer;
    Press(Qt::Key_6, Qt::ControlModifier);
    EXPECT_EQ(Focus(), panes().fundManagement->amountBox());
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(panes().fundManagement->selectedTab(), 2);
    EXPECT_EQ(Focus(), transfer.inBox());
    Type(QStringLiteral("100"));
    // The reply is queued before Return, because the question is asked and answered during that
    // key press.
    prompter.skinResults.push_back(MessageResult::Yes);
    transport.answer("zhuanru.php", "成功#<>#4890.5#<>#418.75");
    Press(Qt::Key_Return);
    ASSERT_GE(prompter.messages.size(), 1u);
    // `focusLeft` records that the question's left button held focus when it was shown.
    EXPECT_TRUE(prompter.messages.front().focusLeft);  // "是(&Y)" has the focus
    EXPECT_EQ(Sent("zhuanru.php"),
              (std::vector<std::vector<std::string>>{{"demo02", "secret", "100"}}));
    // Ctrl+PgUp goes back round the tabs.
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(panes().fundManagement->selectedTab(), 1);
}

// Task: the daily sign-in and a refresh in the user centre, then the logout.
TEST_F(KeyboardTest, SignInRefreshAndLogOutFromTheKeyboard) {
    // Signs in with Space and refreshes with Return, then logs out through the avatar's menu. Each
    // action's answer is registered just before the key that triggers it.
    LogIn();
    PersonalCentrePane& centre = *panes().personalCentre;
    Press(Qt::Key_1, Qt::ControlModifier);
    transport.answer("qiandao.php",
                     "签到成功#<>#330.25#<>#0.50#<>#信用账户#<>#2026-12-13 10:00:01");
    TabTo(centre.signInButton());
    Press(Qt::Key_Space);
    EXPECT_EQ(Sent("qiandao.php"),
              (std::vector<std::vector<std::string>>{{"demo02", "secret", "PC"}}));
    transport.answer("shuaxin.php",
                     SampleRefreshAnswer(QStringLiteral("demo02"), QStringLiteral("个人专业版")));
    TabTo(centre.refreshButton());
    Press(Qt::Key_Return);
    EXPECT_EQ(Sent("shuaxin.php"), (std::vector<std::vector<std::string>>{{"demo02", "secret"}}));

    // The avatar's menu opens under it; the entry before its last ("今日订单") logs out.
    TabTo(centre.avatar());
    transport.answer("zx.php", "成功");
    // The menu runs its own event loop inside `Press`, so its keys are queued on a zero timer that
    // fires within that loop. The first Up wraps from the first entry to the last one, and the
    // second Up reaches the entry above it.
    QTimer::singleShot(0, [&centre] {
        QMenu* menu = centre.avatarMenu()->menu();
        QTest::keyClick(menu, Qt::Key_Up);  // round to "今日订单"
        QTest::keyClick(menu, Qt::Key_Up);  // "注销登录"
        QTest::keyClick(menu, Qt::Key_Return);
    });
    Press(Qt::Key_Return);
    EXPECT_EQ(Sent("zx.php").size(), 1u);
    EXPECT_FALSE(account.LoggedIn);
    // The window's focus: the keys go there as soon as the window is active again.
    EXPECT_EQ(window->focusWidget(), panes().login->userNameBox());
}

// Walks the navigation shortcuts: Ctrl+2 and Ctrl+7 jump to a pane, and Ctrl+Tab and
// Ctrl+Shift+Backtab step through the panes. From 7, Ctrl+Tab wraps round to 1.
TEST_F(KeyboardTest, NavigationKeysChooseThePanesAndPutTheFocusOnTheirFirstInput) {
    LogIn();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int selected;
        std::function<QWidget*()> focused;
    } steps[] = {
        {Qt::Key_2, Qt::ControlModifier, 2,
         [this] { return panes().recharge->phonePage()->numberBox(); }},
        {Qt::Key_Tab, Qt::ControlModifier, 3,
         [this] { return panes().verification->idCardPage()->nameBox(); }},
        {Qt::Key_Tab, Qt::ControlModifier, 4, [] { return nullptr; }},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3,
         [this] { return panes().verification->idCardPage()->nameBox(); }},
        {Qt::Key_7, Qt::ControlModifier, 7,
         [this] { return panes().accountRecords->kindList()->comboBox(); }},
        {Qt::Key_Tab, Qt::ControlModifier, 1, [] { return nullptr; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.selected);
        Press(step.key, step.modifiers);
        EXPECT_EQ(window->selectedButton(), step.selected);
        EXPECT_TRUE(NavigationPane(context, static_cast<NavPane>(step.selected))->isVisible());
        // A null expectation means the pane has no fixed first input, so any focused widget inside
        // that pane passes.
        if (QWidget* expected = step.focused()) {
            EXPECT_EQ(Focus(), expected);
        } else {
            EXPECT_TRUE(NavigationPane(context, static_cast<NavPane>(step.selected))
                            ->isAncestorOf(Focus()));
        }
    }
    // The bar is reached by Tab too, and Space on a button chooses its pane.
    TabTo(window->navButton(6));
    Press(Qt::Key_Space);
    EXPECT_EQ(window->selectedButton(), 6);
    EXPECT_EQ(Focus(), panes().fundManagement->amountBox());
    // Side tabs go round with Ctrl+PgDown and Ctrl+PgUp.
    Press(Qt::Key_2, Qt::ControlModifier);
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(panes().recharge->selectedPage(), 6);
    EXPECT_TRUE(panes().gameCard->isVisible());
    EXPECT_EQ(Focus(), panes().gameCard->grid());
}

// Ctrl+Home goes to row 0; Right and then Down give row 1, column 1. Tab then leaves the grid, and
// the grid keeps its current cell.
TEST_F(KeyboardTest, TheGameGridLetsTabOutAndArrowsMoveInside) {
    LogIn();
    Press(Qt::Key_2, Qt::ControlModifier);
    panes().recharge->SelectRechargePage(6);
    QTableWidget* grid = panes().gameCard->grid();
    TabTo(grid);
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->currentRow(), 0);
    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    Press(Qt::Key_Tab);
    EXPECT_NE(Focus(), grid);
    EXPECT_EQ(grid->currentColumn(), 1);
}

// Opens the payment dialog three times and closes it each time without paying: with Escape, with
// its close box and by leaving the pane. Every dialog is window-modal, parented to the main window
// and deleted, and no recharge is ever sent.
TEST_F(KeyboardTest, ThePaymentDialogIsModalClosesWithoutPayingAndGoesWithItsPane) {
    LogIn();
    transport.setAnswer("chaxunjinhuojia.php", "成功#<>#98.5");
    PhoneRechargePage& phone = *panes().recharge->phonePage();
    SelectNavigation(context, NavPane::Recharge);
    phone.numberBox()->setValue(QStringLiteral("13800138000"));
    const struct {
        const char* name;
        std::function<void(PaymentPasswordDialog*)> close;
    } cases[] = {
        {"Escape", [this](PaymentPasswordDialog*) { Press(Qt::Key_Escape); }},
        {"close box",
         [](PaymentPasswordDialog* dialog) {
             // The first button found inside the dialog must be its close box. An `ASSERT` here
             // returns only from the lambda.
             auto* box = dialog->findChild<QAbstractButton*>();
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->accessibleName(), QStringLiteral("关闭"));
             box->click();
         }},
        {"pane left",
         [this](PaymentPasswordDialog*) { SelectNavigation(context, NavPane::Verification); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SelectNavigation(context, NavPane::Recharge);
        // The previous round activated its dialog, so the main window is activated again before
        // the pay button takes focus.
        QApplication::setActiveWindow(window.get());
        phone.payButton()->setFocus();
        Press(Qt::Key_Return);
        PaymentPasswordDialog* dialog = ActiveDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialog->parentWidget(), window.get());
        Type(QStringLiteral("pay123456"));
        c.close(dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);
    }
    EXPECT_EQ(transport.count("chongzhijiekou.php"), 0u);
}

// Return in the top-up amount box sends nothing until the notice box is ticked; after that it
// presses the form's button. In the transfer-out box, keypad Enter asks the question with the
// typed amount, and a No answer sends nothing.
TEST_F(KeyboardTest, EnterInAnAmountBoxPressesItsFormsButton) {
    LogIn();
    SelectNavigation(context, NavPane::FundManagement);
    FundManagementPane& funds = *panes().fundManagement;
    // The top-up: nothing until the notice is ticked, then the pay button.
    funds.amountBox()->setFocus();
    Type(QStringLiteral("10"));
    Press(Qt::Key_Return);
    EXPECT_EQ(transport.count("jiakuan.php"), 0u);
    TabTo(funds.noticeBox()->checkBox());
    Press(Qt::Key_Space);
    EXPECT_TRUE(funds.noticeBox()->isChecked());
    // Ticking with Space must not move focus off the check box.
    EXPECT_EQ(Focus(), funds.noticeBox()->checkBox());  // the focus stays where the keys are
    funds.amountBox()->setFocus();
    transport.answer("jiakuan.php", "维护");
    Press(Qt::Key_Return);
    EXPECT_EQ(transport.count("jiakuan.php"), 1u);

    // The transfer-out box presses "转 出".
    funds.SelectFundTab(2);
    panes().creditTransfer->outBox()->setFocus();
    Type(QStringLiteral("0.5"));
    prompter.skinResults.push_back(MessageResult::No);
    Press(Qt::Key_Enter);
    EXPECT_EQ(prompter.lastText(),
              QStringLiteral("确认将信用点账户中可用信用点0.5元,转出至账户余额吗？"));
    EXPECT_EQ(transport.count("zhuanchu.php"), 0u);
}

// For each control, sets focus as Tab would and reads its accessibility interface: the role, the
// name and the focus state. A disabled widget cannot take focus, so `focused` is expected to match
// `isEnabled`.
TEST_F(KeyboardTest, TheFocusedControlReadsWithItsNameRoleAndFocus) {
    // Qt tells an active screen reader of every focus change; what it reads is the control's
    // interface.
    LogIn();
    SelectNavigation(context, NavPane::Recharge);
    const struct {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {panes().recharge->sideButton(1), QAccessible::Button, "手机充值"},
        {window->navButton(2), QAccessible::Button, "综合缴费"},
        {panes().recharge->phonePage()->payButton(), QAccessible::Button, "立即充值"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.widget->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), c.role);
        EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_TRUE(face->state().focusable);
        EXPECT_EQ(face->state().focused, c.widget->isEnabled());
    }
}

}  // namespace
}  // namespace velmora::testing
