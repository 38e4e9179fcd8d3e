/*
 * These tests drive the verification pane's four pages through a stubbed transport and prompter. A
 * free lookup fetches a GBK page for the ID number, shows sex, birth date and issuing place, and
 * opens the paid check. Paid checks open a payment password dialog, and Pay completes it with a
 * fixed password. The answers from "bianminchaxun.php" carry a verdict or record, an optional
 * photo and the credit left, joined by "#<>#". LogIn must come first, since the pane's pages are
 * built when it is first shown. LookUp must come before a paid check, and Pay only after a click
 * has opened the dialog.
 */
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "centre/FundsOverviewPane.h"
#include "payment/PaymentPasswordDialog.h"
#include "protocol/Gbk.h"
#include "queries/EnterpriseQueryPage.h"
#include "queries/IdCardQueryPage.h"
#include "queries/ThreeElementQueryPage.h"
#include "queries/VerificationPane.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/SkinImage.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// The ID page is stubbed under the page address plus the sample number. The fetch the pane makes
// adds an encoded form field after it, as the free lookup test shows.
const std::string kIdPage = "http://127.0.0.1:9580/idsearch/index.asp?action=idcard&userid=";
// The sample ends in a capital X. The capitals test types a lowercase x and expects this exact
// string back.
const char* kId = "11010519491231002X";

// The page is encoded in GBK like the real one. Its three "tdc2" cells give sex, birth date and
// issuing place in that order. The tests expect the birth date shown without its final character.
std::string IdPage() {
    return Utf8ToGbk(
        "<table><tr><td>性别：</td><td class=\"tdc2\">女</td></tr>"
        "<tr><td>出生：</td><td class=\"tdc2\">1949年12月31日</td></tr>"
        "<tr><td>发&nbsp;证&nbsp;地：</td><td class=\"tdc2\">北京市朝阳区</td></tr></table>");
}

// The photo is a 24×30 solid PNG. Tests put it in base64 in the answers and check the shown pixmap
// for that size.
QByteArray PhotoPng() {
    QImage image(24, 30, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 80));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

class VerificationPaneTest : public ClientFixture {
protected:
    // No login here: each test starts logged out, with the ID page answer ready.
    void SetUp() override {
        BuildWindows();
        transport.fetchAnswer(kIdPage + kId, IdPage());
    }
    // A case or assertion that stops while the dialog is open would leave it behind. Deleting it
    // keeps later tests from seeing a stale Current().
    void TearDown() override { delete PaymentPasswordDialog::Current(); }

    // The defaults give a professional account with 318.75 credit. Selecting the verification
    // navigation shows the pane and, the first time, builds its pages.
    void LogIn(const QString& level = Level::Professional, Money credit = 318.75_yuan) {
        FillAccount(SampleLoginFields(level));
        account.AvailableCredit = credit;
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
        SelectNavigation(context, NavPane::Verification);
    }

    VerificationPane& pane() { return *panes().verification; }
    IdCardQueryPage& idCard() { return *pane().idCardPage(); }

    // A successful free lookup of the sample number.
    void LookUp() {
        idCard().nameBox()->setValue(QStringLiteral("王芳"));
        idCard().idNumberBox()->setValue(QString::fromLatin1(kId));
        QTest::mouseClick(idCard().freeButton(), Qt::LeftButton);
    }

    void Pay() {
        PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current();
        ASSERT_NE(dialog, nullptr);
        dialog->passwordBox()->setValue(QStringLiteral("pay123456"));
        QTest::mouseClick(dialog->payButton(), Qt::LeftButton);
    }

    // Exactly one check is expected. The first and last fields are dropped; the tests show the
    // rest as user, password, payment password, check kind, name and number. An empty vector is
    // returned when nothing was sent, so the caller's comparison fails instead of reading past the
    // end.
    std::vector<std::string> CheckFields() {
        const auto checks = transport.exchangesWith("bianminchaxun.php");
        EXPECT_EQ(checks.size(), 1u);
        return checks.empty() ? std::vector<std::string>()
                              : std::vector<std::string>(checks[0].fields.begin() + 1,
                                                         checks[0].fields.end() - 1);
    }
};

TEST_F(VerificationPaneTest, SideButtonsChooseThePages) {
    // The side buttons sit at x 1, 50 pixels apart: button 3's corner maps to (1, 101).
    EXPECT_EQ(pane().pageControl()->geometry(), QRect(163, 8, 720, 464));
    const char* captions[] = {"身份证效验", "银行卡匹配", "手机号实名", "企业工商信息"};
    for (int n = 1; n <= VerificationPane::PageCount; ++n) {
        EXPECT_EQ(pane().sideButton(n)->text(), QString::fromUtf8(captions[n - 1]));
        EXPECT_EQ(pane().sideButton(n)->mapTo(&pane(), QPoint(0, 0)), QPoint(1, 1 + 50 * (n - 1)));
    }
    // Choosing the fourth page turns its caption blue and the others grey. Caption pixel sizes
    // differ between buttons 1 and 4.
    QTest::mouseClick(pane().sideButton(4), Qt::LeftButton);
    EXPECT_EQ(pane().pageControl()->currentWidget(), pane().enterprisePage());
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(pane().sideButton(n)->captionColour(),
                  n == 4 ? QColor(0, 136, 255) : QColor(96, 96, 96));
    }
    EXPECT_EQ(pane().sideButton(1)->captionPixelSize(), 16);
    EXPECT_EQ(pane().sideButton(4)->captionPixelSize(), 15);
}

// Before login, every query button is disabled. After login, all but the paid check open; the paid
// check waits for a successful lookup.
TEST_F(VerificationPaneTest, ButtonsFollowTheSession) {
    EXPECT_FALSE(idCard().freeButton()->isEnabled());
    EXPECT_FALSE(idCard().paidButton()->isEnabled());
    EXPECT_FALSE(pane().bankCardPage()->queryButton()->isEnabled());
    LogIn();
    EXPECT_TRUE(idCard().freeButton()->isEnabled());
    EXPECT_FALSE(idCard().paidButton()->isEnabled());
    for (ThreeElementQueryPage* page : {pane().bankCardPage(), pane().mobilePage()}) {
        EXPECT_TRUE(page->queryButton()->isEnabled());
    }
    EXPECT_TRUE(pane().enterprisePage()->queryButton()->isEnabled());
}

// The pages are made when the pane is first shown: after a login, they come with the logged-in
// look the shell wrote before, not the logged-out look they are made with.
TEST_F(VerificationPaneTest, PagesFirstShownAfterTheLoginFollowTheSession) {
    // Not built yet, so LogIn's navigation is the first show. The checks after it prove the pages
    // take on the logged-in state on creation.
    ASSERT_FALSE(pane().IsBuilt());
    LogIn();
    ASSERT_TRUE(pane().isVisible());
    EXPECT_TRUE(idCard().freeButton()->isEnabled());
    EXPECT_FALSE(idCard().paidButton()->isEnabled());
    for (ThreeElementQueryPage* page : {pane().bankCardPage(), pane().mobilePage()}) {
        EXPECT_TRUE(page->queryButton()->isEnabled());
    }
    EXPECT_TRUE(pane().enterprisePage()->queryButton()->isEnabled());
    EXPECT_EQ(pane().selectedPage(), 1);
    EXPECT_EQ(pane().pageControl()->currentWidget(), pane().idCardPage());
}

TEST_F(VerificationPaneTest, TheFreeLookupFillsTheBasicsAndOpensThePaidCheck) {
    LogIn();
    LookUp();
    // One fetch only: the page address, the number and the appended form field.
    EXPECT_EQ(transport.fetches(), (std::vector<std::string>{kIdPage + kId + "&B1=%B2%E9+%D1%AF"}));
    EXPECT_EQ(idCard().value(IdCardQueryPage::Sex)->text(), QStringLiteral("女"));
    // "1949年12月31日" on the page becomes "1949年12月31" here.
    EXPECT_EQ(idCard().value(IdCardQueryPage::BirthDate)->text(), QStringLiteral("1949年12月31"));
    EXPECT_EQ(idCard().value(IdCardQueryPage::IssuingPlace)->text(),
              QStringLiteral("北京市朝阳区"));
    EXPECT_EQ(idCard().value(IdCardQueryPage::Name)->text(), QStringLiteral("王芳"));
    EXPECT_EQ(idCard().value(IdCardQueryPage::IdNumber)->text(), QString::fromLatin1(kId));
    // Until a paid check answers, the verdict reads "待查询" in blue.
    EXPECT_EQ(idCard().value(IdCardQueryPage::Verdict)->text(), QStringLiteral("待查询"));
    EXPECT_EQ(idCard().value(IdCardQueryPage::Verdict)->textColour(), QColor(0, 136, 255));
    EXPECT_TRUE(idCard().paidButton()->isEnabled());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(VerificationPaneTest, AFreeLookupThatFailsSaysWhyAndLeavesThePaidCheckClosed) {
    LogIn();
    const struct {
        const char* number;
        const char* message;
    } cases[] = {
        {"1101051949123100", "请输入15或18位有效身份证号码"},   // 16
        {"11010519491231002", "请输入15或18位有效身份证号码"},  // 17
        {"110105194912310039", "身份证号码填写有误"},           // no page (no network)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Each row first does a good lookup so the paid button is open. The failing lookup must
        // then both close it and clear the earlier results.
        LookUp();
        ASSERT_TRUE(idCard().paidButton()->isEnabled());
        prompter.messages.clear();
        idCard().idNumberBox()->setValue(QString::fromLatin1(c.number));
        QTest::mouseClick(idCard().freeButton(), Qt::LeftButton);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.last()->text, QString::fromUtf8(c.message));
        // These refusals use an unskinned message box.
        EXPECT_FALSE(prompter.last()->skinned);
        EXPECT_FALSE(idCard().paidButton()->isEnabled());
        // The earlier results were cleared first.
        EXPECT_TRUE(idCard().value(IdCardQueryPage::Sex)->text().isEmpty());
        EXPECT_TRUE(idCard().value(IdCardQueryPage::Name)->text().isEmpty());
    }
}

TEST_F(VerificationPaneTest, TheIdNumberIsShownAndQueriedInCapitals) {
    LogIn();
    QApplication::setActiveWindow(window.get());
    HintEdit* box = idCard().idNumberBox();
    box->setFocus();
    // The lowercase x is typed key by key. The value is read after focus has moved to the name
    // box, and by then it shows a capital X.
    QTest::keyClicks(box, QStringLiteral("11010519491231002x"));
    idCard().nameBox()->setFocus();
    EXPECT_EQ(box->value(), QString::fromLatin1(kId));
}

// The level is checked before the credit, and 2 yuan is the lowest amount that opens the dialog.
// Only the row that opened the dialog leaves the paid button disabled.
TEST_F(VerificationPaneTest, APaidCheckNeedsALevelCreditAndBothBoxes) {
    const struct {
        const QString& level;
        Money credit;
        bool opens;
        const char* message;
        bool paidButtonAfter;
    } cases[] = {
        {Level::Personal, 100_yuan, false, "当前级别不能使用该功能", true},
        {Level::Professional, 1.99_yuan, false, "信用点账户余额不足", true},
        {Level::Professional, 2_yuan, true, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credit);
        LogIn(c.level, c.credit);
        LookUp();
        prompter.messages.clear();
        QTest::mouseClick(idCard().paidButton(), Qt::LeftButton);
        EXPECT_EQ(PaymentPasswordDialog::Current() != nullptr, c.opens);
        if (c.message != nullptr) {
            EXPECT_EQ(prompter.lastText(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(idCard().paidButton()->isEnabled(), c.paidButtonAfter);
        // Each row starts without a dialog.
        delete PaymentPasswordDialog::Current();
    }
}

// The paid check verifies what the free lookup showed: boxes edited since are refused; the case
// of the final X, which the box changes itself, is no edit.
TEST_F(VerificationPaneTest, APaidCheckIsOfWhatTheLookupShowed) {
    // Changing only the case of the final X counts as unchanged. A changed name or digit is
    // refused, and the paid button stays enabled so the user can look up again.
    const struct {
        const char* name;
        const char* idNumber;
        bool opens;
    } cases[] = {
        {"王芳", kId, true},
        {"王芳", "11010519491231002x", true},
        {"王小芳", kId, false},
        {"王芳", "110105194912310039", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.idNumber);
        LogIn();
        LookUp();
        prompter.messages.clear();
        idCard().nameBox()->setValue(QString::fromUtf8(c.name));
        idCard().idNumberBox()->setValue(QString::fromLatin1(c.idNumber));
        // A mismatch answer lets Pay complete with a verdict rather than an error.
        transport.setAnswer("bianminchaxun.php", "不一致");
        QTest::mouseClick(idCard().paidButton(), Qt::LeftButton);
        ASSERT_EQ(PaymentPasswordDialog::Current() != nullptr, c.opens);
        if (!c.opens) {
            EXPECT_EQ(prompter.lastText(),
                      QStringLiteral("姓名或身份证号已修改,请先免费查询基础信息"));
            EXPECT_TRUE(idCard().paidButton()->isEnabled());
            continue;
        }
        EXPECT_TRUE(prompter.messages.empty());
        Pay();
        const auto checks = transport.exchangesWith("bianminchaxun.php");
        ASSERT_FALSE(checks.empty());
        // The fields from index 5 to the last but one are the checked name and number: always the
        // looked-up "王芳" and kId, never the lowercase form.
        EXPECT_EQ(std::vector<std::string>(checks.back().fields.begin() + 5,
                                           checks.back().fields.end() - 1),
                  (std::vector<std::string>{"王芳", kId}));
        // The dialog closed by Pay is destroyed here, so the next row's Current() starts from
        // null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A second lookup while the payment dialog of the first is open: the verdict that comes is the
// first one's, and stands beside the first name and number, never beside the second.
TEST_F(VerificationPaneTest, TheVerdictStandsBesideTheInputsThatWereChecked) {
    LogIn();
    // Steps: look up, open the paid dialog, change the name and look up again while the dialog is
    // still open, then pay the first dialog.
    LookUp();
    QTest::mouseClick(idCard().paidButton(), Qt::LeftButton);
    ASSERT_NE(PaymentPasswordDialog::Current(), nullptr);
    idCard().nameBox()->setValue(QStringLiteral("李雷"));
    QTest::mouseClick(idCard().freeButton(), Qt::LeftButton);
    ASSERT_EQ(idCard().value(IdCardQueryPage::Name)->text(), QStringLiteral("李雷"));
    ASSERT_TRUE(idCard().paidButton()->isEnabled());

    QString photo = QString::fromLatin1(PhotoPng().toBase64());
    transport.answer("bianminchaxun.php", "一致#<>#" + photo.toStdString() + "#<>#316.75");
    Pay();
    // The check sent still carries the first lookup's name, not "李雷".
    EXPECT_EQ(CheckFields(), (std::vector<std::string>{"demo02", "secret", "pay123456",
                                                       "身份证查询", "王芳", kId}));
    EXPECT_EQ(idCard().value(IdCardQueryPage::Name)->text(), QStringLiteral("王芳"));
    EXPECT_EQ(idCard().value(IdCardQueryPage::IdNumber)->text(), QString::fromLatin1(kId));
    EXPECT_EQ(idCard().value(IdCardQueryPage::Verdict)->text(), QStringLiteral("一致"));
    EXPECT_TRUE(idCard().showsPhoto());
    // The second lookup's details are gone with it; its paid check is no longer offered.
    EXPECT_TRUE(idCard().value(IdCardQueryPage::Sex)->text().isEmpty());
    // The first check's verdict replaces the second lookup's details, and its paid check closes.
    EXPECT_FALSE(idCard().paidButton()->isEnabled());
}

TEST_F(VerificationPaneTest, AMatchingIdCheckShowsThePhotoAndTheNewCredit) {
    LogIn();
    LookUp();
    QString photo = QString::fromLatin1(PhotoPng().toBase64());
    // The slashes are escaped as in JSON text, so the pane must undo that before it decodes the
    // photo.
    photo.replace("/", "\\/");
    transport.answer("bianminchaxun.php", "一致#<>#" + photo.toStdString() + "#<>#316.75");
    QTest::mouseClick(idCard().paidButton(), Qt::LeftButton);
    PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current();
    ASSERT_NE(dialog, nullptr);
    // The dialog shows the fixed price of the ID check.
    EXPECT_EQ(dialog->amountLabel()->text(), QStringLiteral("2元"));
    Pay();
    EXPECT_EQ(CheckFields(), (std::vector<std::string>{"demo02", "secret", "pay123456",
                                                       "身份证查询", "王芳", kId}));
    EXPECT_EQ(idCard().value(IdCardQueryPage::Verdict)->text(), QStringLiteral("一致"));
    EXPECT_TRUE(idCard().showsPhoto());
    EXPECT_EQ(idCard().photo()->pixmap().size(), QSize(24, 30));
    // The third answer field, 316.75, becomes the account's credit and the funds overview's label.
    EXPECT_EQ(account.AvailableCredit, 316.75_yuan);
    EXPECT_EQ(panes().fundsOverview->availableCreditLabel()->text(), QStringLiteral("316.75"));
    EXPECT_FALSE(idCard().paidButton()->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);

    // The next free lookup asks before clearing the photo; cancelling keeps everything.
    prompter.systemResults = {SystemResult::Cancel};
    QTest::mouseClick(idCard().freeButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("本次查询将会清除上次的查询内容,是否确认操作？"));
    EXPECT_EQ(prompter.last()->title, QStringLiteral("提示"));
    EXPECT_EQ(transport.fetches().size(), 1u);
    EXPECT_TRUE(idCard().showsPhoto());
    prompter.systemResults = {SystemResult::Ok};
    QTest::mouseClick(idCard().freeButton(), Qt::LeftButton);
    EXPECT_EQ(transport.fetches().size(), 2u);
    EXPECT_FALSE(idCard().showsPhoto());
}

// Verdict answers close the dialog without a message. Every other answer keeps the dialog open
// with one message. The credit never changes, since no row carries a credit field.
TEST_F(VerificationPaneTest, IdCheckAnswersOtherThanAMatch) {
    const struct {
        const char* answer;
        const char* verdict;  // null: the dialog stays
        const char* message;
        const char* title;
    } cases[] = {
        {"不一致", "不一致", nullptr, nullptr},
        {"无此身份证号码", "无此身份证号码", nullptr, nullptr},
        {"失败", nullptr, "支付密码错误,请重新输入", nullptr},
        {"查询失败#<>#1003", nullptr, "查询失败：姓名或身份证号码不正确,错误代码1003",
         "本次查询不扣费"},
        {"失败#<>#9", nullptr, "失败#<>#9", nullptr},  // not the password refusal
        {"", nullptr, "网络原因导致数据传输失败,请检查网络并在稍后重试", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // LogIn again on every row resets the credit to 318.75 and the pane's state before the
        // next lookup.
        LogIn();
        LookUp();
        prompter.messages.clear();
        transport.setAnswer("bianminchaxun.php", c.answer);
        QTest::mouseClick(idCard().paidButton(), Qt::LeftButton);
        Pay();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(account.AvailableCredit, 318.75_yuan);
        EXPECT_FALSE(idCard().showsPhoto());
        if (c.verdict != nullptr) {
            EXPECT_EQ(idCard().value(IdCardQueryPage::Verdict)->text(),
                      QString::fromUtf8(c.verdict));
            EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);
            EXPECT_TRUE(prompter.messages.empty());
            continue;
        }
        ASSERT_NE(PaymentPasswordDialog::Current(), nullptr);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.last()->text, QString::fromUtf8(c.message));
        if (c.title != nullptr) {
            EXPECT_EQ(prompter.last()->title, QString::fromUtf8(c.title));
        }
        delete PaymentPasswordDialog::Current();
    }
}

// The two answers are queued in order: the first goes to the bank check, the second to the mobile
// check.
TEST_F(VerificationPaneTest, ThreeElementChecksWriteTheirResultBoxes) {
    LogIn();
    ThreeElementQueryPage& bank = *pane().bankCardPage();
    ThreeElementQueryPage& mobile = *pane().mobilePage();
    bank.nameBox()->setValue(QStringLiteral("张三"));
    bank.elementBox()->setValue(QStringLiteral("6222020200112233445"));
    bank.idNumberBox()->setValue(QStringLiteral("110105194912310021"));
    mobile.nameBox()->setValue(QStringLiteral("李四"));
    mobile.elementBox()->setValue(QStringLiteral("13800138000"));
    mobile.idNumberBox()->setValue(QStringLiteral("110105194912310039"));
    transport.answer("bianminchaxun.php", "一致#<>#316.75");
    transport.answer("bianminchaxun.php", "不一致#<>#314.75");

    // The boxes edited while the dialog is open change neither the check nor its result.
    QTest::mouseClick(pane().sideButton(2), Qt::LeftButton);
    // The boxes are edited after the click that opened the dialog. The sent fields and the result
    // text below still hold the values from before the edits.
    QTest::mouseClick(bank.queryButton(), Qt::LeftButton);
    bank.nameBox()->setValue(QStringLiteral("王五"));
    bank.elementBox()->setValue(QStringLiteral("6222020200199999999"));
    Pay();
    QTest::mouseClick(pane().sideButton(3), Qt::LeftButton);
    QTest::mouseClick(mobile.queryButton(), Qt::LeftButton);
    mobile.nameBox()->setValue(QStringLiteral("赵六"));
    mobile.idNumberBox()->setValue(QStringLiteral("110105194912310047"));
    Pay();

    const auto checks = transport.exchangesWith("bianminchaxun.php");
    ASSERT_EQ(checks.size(), 2u);
    // From index 4 the fields are the kind, name, ID number and then the card or phone number: the
    // number to match comes last.
    EXPECT_EQ(std::vector<std::string>(checks[0].fields.begin() + 4, checks[0].fields.end() - 1),
              (std::vector<std::string>{"银行卡查询", "张三", "110105194912310021",
                                        "6222020200112233445"}));
    EXPECT_EQ(
        std::vector<std::string>(checks[1].fields.begin() + 4, checks[1].fields.end() - 1),
        (std::vector<std::string>{"手机号查询", "李四", "110105194912310039", "13800138000"}));
    EXPECT_TRUE(bank.resultBox()->toPlainText().endsWith(QStringLiteral("效验结果：一致")));
    EXPECT_TRUE(bank.resultBox()->toPlainText().contains(QStringLiteral("持卡人姓名：张三")));
    EXPECT_TRUE(
        bank.resultBox()->toPlainText().contains(QStringLiteral("银行卡号：6222020200112233445")));
    EXPECT_TRUE(mobile.resultBox()->toPlainText().contains(QStringLiteral("机主姓名：李四")));
    EXPECT_TRUE(
        mobile.resultBox()->toPlainText().contains(QStringLiteral("身份证号：110105194912310039")));
    EXPECT_TRUE(mobile.resultBox()->toPlainText().endsWith(QStringLiteral("效验结果：不一致")));
    // The credit is the last answer's, 314.75.
    EXPECT_EQ(account.AvailableCredit, 314.75_yuan);
    ASSERT_EQ(prompter.messages.size(), 2u);
    for (const auto& message : prompter.messages) {
        EXPECT_FALSE(message.skinned);
        // Both successes use an unskinned box titled "成功", whatever the verdict.
        EXPECT_EQ(message.text, QStringLiteral("信息查询成功"));
        EXPECT_EQ(message.title, QStringLiteral("成功"));
    }
    // The buttons are never disabled by their own checks.
    EXPECT_TRUE(bank.queryButton()->isEnabled());
}

TEST_F(VerificationPaneTest, EmptyBoxesLevelsAndCreditForTheOtherChecks) {
    EnterpriseQueryPage& enterprise = *pane().enterprisePage();
    // The lowest level is refused even with every box empty.
    LogIn(Level::Personal);
    QTest::mouseClick(enterprise.queryButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("当前级别不能使用该功能"));
    // One empty box: nothing at all.
    LogIn(Level::Professional, 1.50_yuan);
    prompter.messages.clear();
    pane().bankCardPage()->nameBox()->setValue(QStringLiteral("张三"));
    QTest::mouseClick(pane().bankCardPage()->queryButton(), Qt::LeftButton);
    EXPECT_TRUE(prompter.messages.empty());
    // Too little credit.
    enterprise.enterpriseBox()->setValue(QStringLiteral("甲科技有限公司"));
    QTest::mouseClick(enterprise.queryButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("信用点账户余额不足"));
    EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);
    EXPECT_TRUE(transport.exchanges().empty());
}

TEST_F(VerificationPaneTest, AnEnterpriseRecordIsShownKeyByKey) {
    LogIn();
    EnterpriseQueryPage& enterprise = *pane().enterprisePage();
    enterprise.enterpriseBox()->setValue(QStringLiteral("甲科技有限公司"));
    // The record is a braced, comma-separated list of key:value pairs, followed by the credit
    // left.
    transport.answer("bianminchaxun.php",
                     "{\"enterpriseName:甲科技有限公司,frName:李四,regOrg:海淀分局,\"}#<>#316.75");
    QTest::mouseClick(pane().sideButton(4), Qt::LeftButton);
    QTest::mouseClick(enterprise.queryButton(), Qt::LeftButton);
    Pay();
    const QString text = enterprise.resultBox()->toPlainText();
    // Each key gets its own line, indented three spaces, with a blank line between keys. A key
    // missing from the answer, such as 工商注册号, is shown with an empty value.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("\n   企业名称：甲科技有限公司\n\n   法人姓名：李四")));
    EXPECT_TRUE(text.contains(QStringLiteral("   工商注册号：\n\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("   发证机关：海淀分局\n")));
    EXPECT_EQ(account.AvailableCredit, 316.75_yuan);
}

TEST_F(VerificationPaneTest, AnAnswerWithoutTheCreditLeftIsNoResult) {
    LogIn();
    EnterpriseQueryPage& enterprise = *pane().enterprisePage();
    enterprise.enterpriseBox()->setValue(QStringLiteral("甲科技有限公司"));
    QTest::mouseClick(enterprise.queryButton(), Qt::LeftButton);
    // There are two plain refusals and one answer whose credit part is not a number. Each is shown
    // verbatim as a warning with no result and no credit change. The dialog stays open, so Pay can
    // be repeated on the next answer.
    for (const char* answer : {"登录失败", "信用点账户余额不足", "enterpriseName:甲#<>#abc"}) {
        SCOPED_TRACE(answer);
        prompter.messages.clear();
        transport.setAnswer("bianminchaxun.php", answer);
        Pay();
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.last()->text, QString::fromUtf8(answer));
        EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
        EXPECT_TRUE(enterprise.resultBox()->toPlainText().isEmpty());
        EXPECT_EQ(account.AvailableCredit, 318.75_yuan);
        EXPECT_NE(PaymentPasswordDialog::Current(), nullptr);
    }
}

}  // namespace
}  // namespace velmora::testing
