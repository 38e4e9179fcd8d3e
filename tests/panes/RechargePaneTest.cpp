/*
 * Exercises the recharge pane and its payment password dialog through the shared client fixture:
 * side buttons and page layout, the phone and data pages' number check, face-value tiles, price
 * queries, and the orders the dialog sends. Each test logs in through the fixture (or deliberately
 * stays logged out), registers canned answers on the fake transport, drives widgets with QTest or
 * by emitting their signals, and then inspects widget state, the recorded exchanges and the
 * prompter's messages. A number typed on a page is first looked up for its region and carrier, and
 * only a checked number on a logged-in page triggers a price query; only a priced page enables its
 * pay button. The pay button opens a single dialog that copies the order, and the fixture's
 * TearDown deletes whatever dialog is still current.
 */
#include <QFontMetrics>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "centre/FundsOverviewPane.h"
#include "funds/CreditTransferPane.h"
#include "payment/PaymentClient.h"
#include "payment/PaymentPasswordDialog.h"
#include "protocol/Gbk.h"
#include "recharge/DataRechargePage.h"
#include "recharge/FaceValueTile.h"
#include "recharge/GameCardPane.h"
#include "recharge/PhoneRechargePage.h"
#include "recharge/RechargePane.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinFont.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPictureButton.h"

namespace velmora::testing {
namespace {

// Prefix of the region lookup that the pages fetch: the number is appended to it, so the lookup
// for 13800138000 is this prefix followed by those eleven digits, and SetUp registers its canned
// answers under exactly those keys.
const std::string kLookup = "http://127.0.0.1:9580/mobinfo.do?mobilenum=";
// Warning the prompter shows when a query gets no answer at all from the transport.
const QString kNetworkFailure = QStringLiteral("网络原因导致数据传输失败,请检查网络并在稍后重试");

// Fixture for the recharge pane: the registered region lookups are shared by every test, while
// each test registers its own price and order answers.
class RechargePaneTest : public ClientFixture {
protected:
    // The windows are built before any answer is registered. Answers are GBK-encoded because the
    // lookup service answers in GBK. 13912345678 is deliberately left without an answer to stand
    // for an unreachable service, and 10000000000 gets a text without the number|region|carrier
    // fields.
    void SetUp() override {
        BuildWindows();
        transport.fetchAnswer(kLookup + "13800138000", Utf8ToGbk("13800138000|北京|移动"));
        transport.fetchAnswer(kLookup + "18912345678", Utf8ToGbk("18912345678|广东 广州|电信"));
        transport.fetchAnswer(kLookup + "10000000000", Utf8ToGbk("暂时不支持此类号码"));
    }

    // The credit is set before ApplyAccountState so the panes show it; passing false to
    // SetPaneSessionState is the logged-in state (the logout test passes true). The login pane is
    // hidden and the recharge navigation selected, so the phone page is shown.
    void LogIn(Money availableCredit = 318.75_yuan) {
        FillAccount(SampleLoginFields());
        account.AvailableCredit = availableCredit;
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
        SelectNavigation(context, NavPane::Recharge);
    }

    RechargePane& pane() { return *panes().recharge; }
    PhoneRechargePage& phone() { return *pane().phonePage(); }
    DataRechargePage& data() { return *pane().dataPage(); }

    // The fields of the price queries sent so far, without "zb_" and the signature.
    std::vector<std::vector<std::string>> PriceQueries() {
        std::vector<std::vector<std::string>> queries;
        for (const auto& exchange : transport.exchangesWith("chaxunjinhuojia.php")) {
            // Skips the first field and the last one (the signature), so each entry holds only
            // what the page chose: user, password, kind, number or carrier, and face value.
            queries.emplace_back(exchange.fields.begin() + 1, exchange.fields.end() - 1);
        }
        return queries;
    }

    // A phone page ready to pay 98.5 for 100元 to 13800138000.
    void PricedPhonePage(Money availableCredit = 318.75_yuan) {
        // Logs in again with the requested credit, so a case table can call this once per case
        // with a different balance.
        LogIn(availableCredit);
        transport.answer("chaxunjinhuojia.php", "成功#<>#98.5");
        phone().numberBox()->setValue(QStringLiteral("13800138000"));
        // An ASSERT inside a void helper only returns from the helper; the calling test goes on
        // running after a failure here.
        ASSERT_TRUE(phone().PhonePriceReady());
    }

    // Returns null when the click opened no dialog, for instance when the credit does not cover
    // the price.
    PaymentPasswordDialog* OpenDialog() {
        QTest::mouseClick(phone().payButton(), Qt::LeftButton);
        return PaymentPasswordDialog::Current();
    }

    // Deletes a dialog a test left open, so no dialog outlives its test.
    void TearDown() override {
        if (PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current()) {
            delete dialog;
        }
    }
};

TEST_F(RechargePaneTest, SideBarPagesAndBannerAreAtTheirPlaces) {
    LogIn();
    // The pane sits below the main window's banner; every coordinate below is relative to the pane
    // or to the page that holds the widget.
    EXPECT_EQ(pane().geometry(), QRect(8, 133, 886, 477));
    const char* captions[] = {"手机充值",   "流量直充",      "腾讯系列直充",
                              "加油卡充值", "固话/宽带充值", "游戏充值"};
    for (int n = 1; n <= RechargePane::SideButtonCount; ++n) {
        SkinNavButton* button = pane().sideButton(n);
        EXPECT_EQ(button->text(), QString::fromUtf8(captions[n - 1]));
        // Buttons are stacked 50 pixels apart from (1, 1): the third button starts at (1, 101) and
        // the sixth at (1, 251).
        EXPECT_EQ(button->mapTo(&pane(), QPoint(0, 0)), QPoint(1, 1 + 50 * (n - 1)));
        EXPECT_EQ(button->size(), QSize(154, 50));
    }
    // Only the first button starts out selected; a selected caption is blue at 16 pixels, the
    // others grey at 15.
    EXPECT_TRUE(pane().sideButton(1)->selected());
    EXPECT_EQ(pane().sideButton(1)->captionColour(), QColor(0, 136, 255));
    EXPECT_EQ(pane().sideButton(1)->captionPixelSize(), 16);
    EXPECT_EQ(pane().sideButton(2)->captionColour(), QColor(96, 96, 96));
    EXPECT_EQ(pane().sideButton(2)->captionPixelSize(), 15);
    EXPECT_EQ(pane().pageControl()->geometry(), QRect(160, 52, 720, 408));
    EXPECT_EQ(pane().pageControl()->count(), RechargePane::PageCount);
    EXPECT_EQ(pane().pageControl()->currentWidget(), &phone());

    EXPECT_EQ(phone().numberBox()->geometry(), QRect(144, 28, 410, 30));
    EXPECT_EQ(phone().numberBox()->hint(), QStringLiteral("支持移动/联通/电信"));
    EXPECT_EQ(phone().regionLabel()->geometry(), QRect(137, 64, 439, 32));
    EXPECT_EQ(phone().smallValues()->geometry(), QRect(200, 227, 64, 20));
    EXPECT_EQ(phone().smallValues()->count(), 4);
    // An index of -1 means no small value is chosen; the list holds four values.
    EXPECT_EQ(phone().smallValues()->currentIndex(), -1);
    EXPECT_EQ(phone().priceLabel()->geometry(), QRect(135, 278, 208, 32));
    // Before any number is checked, the price label shows the range of possible prices rather than
    // a price.
    EXPECT_EQ(phone().priceLabel()->text(), QStringLiteral("96.50-100.00元"));
    EXPECT_EQ(phone().payButton()->geometry(), QRect(133, 327, 143, 43));
    EXPECT_EQ(data().numberBox()->hint(), QStringLiteral("支持移动/联通/电信 全国流量"));
    EXPECT_EQ(data().priceLabel()->text(), QStringLiteral("8.6-9.7元"));

    // One row per tile group: the place and caption expected for every tile, in the order tiles()
    // returns them.
    const struct {
        FaceValueTileGroup* group;
        std::vector<QRect> places;
        QStringList captions;
    } tiles[] = {
        {phone().tiles(),
         {{135, 109, 96, 36},
          {249, 109, 96, 36},
          {363, 109, 96, 36},
          {479, 109, 96, 36},
          {136, 167, 96, 36},
          {250, 167, 96, 36},
          {364, 167, 96, 36},
          {480, 167, 96, 36}},
         {"10元", "20元", "30元", "50元", "100元", "200元", "300元", "500元"}},
        {data().tiles(),
         {{135, 109, 96, 36},
          {249, 109, 96, 36},
          {363, 109, 96, 36},
          {479, 109, 96, 36},
          {135, 167, 96, 36},
          {249, 167, 96, 36},
          {365, 167, 96, 36},
          {479, 167, 96, 36},
          {135, 224, 96, 36}},
         {"10M", "20M", "30M", "50M", "100M", "200M", "500M", "1G", "2G"}},
    };
    for (const auto& group : tiles) {
        // The size check comes first so that the indexed loop below cannot read past either
        // vector.
        ASSERT_EQ(group.group->tiles().size(), group.places.size());
        for (std::size_t i = 0; i < group.places.size(); ++i) {
            // tiles() yields (tile, value) pairs; only the widget is needed here.
            FaceValueTile* tile = group.group->tiles()[i].first;
            EXPECT_EQ(tile->geometry(), group.places[i]);
            EXPECT_EQ(tile->caption()->text(), group.captions.at(static_cast<qsizetype>(i)));
            // Every caption sits at the same offset inside its tile.
            EXPECT_EQ(tile->caption()->geometry(), QRect(8, 8, 81, 22));
        }
    }
    // Nothing is payable before a price is known.
    for (int n = 1; n <= 2; ++n) {
        // Only pages 1 and 2 are checked: they are the two mobile pages this file tests.
        EXPECT_FALSE(pane().page(n)->payButton()->isEnabled()) << n;
    }
}

TEST_F(RechargePaneTest, SideButtonsSwitchPagesAndTheSixthShowsTheCatalogue) {
    LogIn();
    // The order includes 6, which has no page of its own, and returns to 1 afterwards, so the
    // catalogue is checked both being shown and being hidden again.
    for (int n : {2, 5, 6, 3, 1}) {
        SCOPED_TRACE(n);
        QTest::mouseClick(pane().sideButton(n), Qt::LeftButton);
        EXPECT_EQ(pane().selectedPage(), n);
        for (int i = 1; i <= RechargePane::SideButtonCount; ++i) {
            EXPECT_EQ(pane().sideButton(i)->selected(), i == n);
        }
        // The sixth button shows the separate game card pane instead of a page in the stack.
        EXPECT_EQ(panes().gameCard->isVisible(), n == 6);
        // Buttons beyond PageCount have no page in the stack, so only the others are checked
        // against the current index.
        if (n <= RechargePane::PageCount) {
            EXPECT_EQ(pane().pageControl()->currentIndex(), n - 1);
        }
    }
}

TEST_F(RechargePaneTest, ThePhoneNumberIsCheckedAtElevenCharacters) {
    LogIn();
    // Registered once for the whole table; only the cases that pass the lookup actually use it.
    transport.answer("chaxunjinhuojia.php", "成功#<>#98.5");
    const struct {
        const char* typed;
        const char* region;
        bool checked;
        bool payable;
    } cases[] = {
        {"1380013800", "", false, false},                     // ten: nothing asked
        {"13800138000", "北京 移动运营商", true, true},       // eleven: checked and priced
        {"138001380001", "", false, false},                   // twelve: cleared
        {"10000000000", "号码有误", false, false},            // not supported
        {"13912345678", "号码有误", false, false},            // the service cannot be reached
        {"138 0013 80", "号码有误", false, false},            // spaces count, then go
        {"18912345678", "广东 广州 电信运营商", true, true},  //
    };
    // Each case replaces the box's whole value, so the check reacts to that value's length, not to
    // keystrokes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        phone().numberBox()->setValue(QString::fromUtf8(c.typed));
        EXPECT_EQ(phone().regionLabel()->text(), QString::fromUtf8(c.region));
        EXPECT_EQ(phone().PhoneNumberChecked(), c.checked);
        EXPECT_EQ(phone().PhonePriceReady(), c.payable);
        EXPECT_EQ(phone().payButton()->isEnabled(), c.payable);
    }
    // Ten- and twelve-character values fetch nothing. "138 0013 80" has eleven characters only
    // because its spaces count, but the fetch is made with the spaces dropped, which leaves nine
    // digits that have no registered answer.
    EXPECT_EQ(transport.fetches(),
              (std::vector<std::string>{kLookup + "13800138000", kLookup + "10000000000",
                                        kLookup + "13912345678", kLookup + "138001380",
                                        kLookup + "18912345678"}));
    // The price query carries the number as typed and the face value chosen at creation.
    EXPECT_EQ(PriceQueries(), (std::vector<std::vector<std::string>>{
                                  {"demo02", "secret", "话费", "13800138000", "100"},
                                  {"demo02", "secret", "话费", "18912345678", "100"}}));
    // Failed lookups are reported through the region label alone, never through the prompter.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RechargePaneTest, TheElevenCharacterCheckRunsAsTheDigitsAreTyped) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#98.5");
    HintEdit* box = phone().numberBox();
    box->setFocus();
    // Ten digits typed one key at a time: no lookup happens yet.
    QTest::keyClicks(box, QStringLiteral("1380013800"));
    EXPECT_TRUE(transport.fetches().empty());
    // The eleventh key triggers the lookup and then the price query at once.
    QTest::keyClick(box, Qt::Key_0);
    EXPECT_EQ(transport.fetches().size(), 1u);
    EXPECT_EQ(phone().priceLabel()->text(), QStringLiteral("98.5元"));
    // A twelfth key clears the region and disables the pay button again.
    QTest::keyClick(box, Qt::Key_1);
    EXPECT_TRUE(phone().regionLabel()->text().isEmpty());
    EXPECT_FALSE(phone().payButton()->isEnabled());
}

TEST_F(RechargePaneTest, TilesAndSmallValuesMarkAndAskAsTheyShould) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#48.9");
    phone().numberBox()->setValue(QStringLiteral("13800138000"));
    FaceValueTileGroup& tiles = *phone().tiles();

    // The number was checked above, so every choice from here on also sends a price query.
    QTest::mouseClick(tiles.tile("50"), Qt::LeftButton);
    EXPECT_EQ(phone().PhoneFaceValue(), "50");
    EXPECT_EQ(tiles.markedValue(), "50");
    // The caption is part of its tile.
    QTest::mouseClick(tiles.tile("300")->caption(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(tiles.markedValue(), "300");
    // Selecting a new tile unmarks the previous one, so exactly one tile stays marked.
    int marked = 0;
    for (const auto& [tile, value] : tiles.tiles()) {
        marked += tile->isMarked() ? 1 : 0;
    }
    EXPECT_EQ(marked, 1);

    // A small value unmarks every tile; a tile afterwards clears the list.
    phone().smallValues()->setCurrentIndex(1);
    emit phone().smallValues()->chosen(1);
    EXPECT_EQ(phone().PhoneFaceValue(), "2");
    EXPECT_EQ(tiles.markedValue(), "");
    QTest::mouseClick(tiles.tile("10"), Qt::LeftButton);
    EXPECT_EQ(phone().smallValues()->currentIndex(), -1);

    // Queried face values, in order: 100 when the number was checked, then one for each choice
    // made: 50, 300, 2 and 10.
    const auto queries = PriceQueries();
    std::vector<std::string> faceValues;
    for (const auto& query : queries) {
        faceValues.push_back(query.at(4));
    }
    EXPECT_EQ(faceValues, (std::vector<std::string>{"100", "50", "300", "2", "10"}));
}

// What a price is shown for is marked on the page and is what the order carries, also when no
// tile was clicked since the page was made (it starts at 100) or since the value was stored while
// logged out.
TEST_F(RechargePaneTest, ThePriceShownIsThatOfTheMarkedFaceValueAndIsWhatIsOrdered) {
    // Still logged out: the data page's 1G tile stores the value 1 without marking it, as the
    // assertion just below shows.
    SelectNavigation(context, NavPane::Recharge);
    pane().SelectRechargePage(2);
    QTest::mouseClick(data().tiles()->tile("1"), Qt::LeftButton);
    ASSERT_EQ(data().tiles()->markedValue(), "");
    LogIn();
    // Both answers are registered before the loop, so the two cases share them.
    transport.setAnswer("chaxunjinhuojia.php", "成功#<>#98.5");
    transport.setAnswer("chongzhijiekou.php", "成功#<>#220.25#<>#98.5");
    const struct {
        const char* name;
        int page;
        MobileRechargePage* shown;
        const char* faceValue;
        const char* caption;
    } cases[] = {
        {"phone, as the page starts", 1, &phone(), "100", "100元"},
        {"data, 1G stored while logged out", 2, &data(), "1", "1G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case types into the page it shows; the data page still holds the value stored
        // before login.
        pane().SelectRechargePage(c.page);
        HintEdit* box = c.shown->numberBox();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("13800138000"));
        EXPECT_EQ(c.shown->priceLabel()->text(), QStringLiteral("98.5元"));
        ASSERT_EQ(c.shown->tiles()->markedValue(), c.faceValue);
        EXPECT_EQ(c.shown->tiles()->tile(c.faceValue)->caption()->text(),
                  QString::fromUtf8(c.caption));
        // PriceQueries drops the signature, so the last field of the last query is its face value.
        EXPECT_EQ(PriceQueries().back().back(), c.faceValue);

        QTest::mouseClick(c.shown->payButton(), Qt::LeftButton);
        PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current();
        ASSERT_NE(dialog, nullptr);
        dialog->passwordBox()->setValue(QStringLiteral("pay123456"));
        QTest::mouseClick(dialog->payButton(), Qt::LeftButton);
        // The dialog closes by deferred deletion, so posted deletes are processed before the next
        // case opens a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(transport.exchangesWith("chongzhijiekou.php").empty());
        // Index 6 counts the leading field: user, password, payment password, kind and number come
        // first, and then the face value.
        EXPECT_EQ(transport.exchangesWith("chongzhijiekou.php").back().fields.at(6), c.faceValue);
    }
}

// A small value priced is shown in the list with no tile marked; a tile's clears the list.
TEST_F(RechargePaneTest, ARepeatedSmallValueIsShownInTheList) {
    LogIn();
    transport.setAnswer("chaxunjinhuojia.php", "成功#<>#4.95");
    // A repeated order whose face value, 5, has no tile is shown through the small-value list.
    PendingOrder order;
    order.kind = OrderKind::Phone;
    order.target = QStringLiteral("13800138000");
    order.faceValue = QStringLiteral("5");
    ASSERT_TRUE(pane().RepeatOrder(order));
    EXPECT_EQ(phone().priceLabel()->text(), QStringLiteral("4.95元"));
    EXPECT_EQ(phone().tiles()->markedValue(), "");
    EXPECT_EQ(phone().smallValues()->currentText(), QStringLiteral("5元"));
    // Repeating the same order with a face value that does have a tile marks that tile and clears
    // the list.
    order.faceValue = QStringLiteral("50");
    ASSERT_TRUE(pane().RepeatOrder(order));
    EXPECT_EQ(phone().tiles()->markedValue(), "50");
    EXPECT_EQ(phone().smallValues()->currentIndex(), -1);
}

TEST_F(RechargePaneTest, ATileBeforeTheNumberIsCheckedAsksNothing) {
    LogIn();
    // The face value is stored and marked, but no number has been checked, so no price is asked.
    QTest::mouseClick(phone().tiles()->tile("200"), Qt::LeftButton);
    EXPECT_EQ(phone().PhoneFaceValue(), "200");
    EXPECT_EQ(phone().tiles()->markedValue(), "200");
    EXPECT_EQ(transport.count("chaxunjinhuojia.php"), 0u);
}

TEST_F(RechargePaneTest, WhileLoggedOutTilesOnlyStoreTheirValue) {
    // Not logged in: the navigation is selected directly, without going through LogIn.
    SelectNavigation(context, NavPane::Recharge);
    QTest::mouseClick(phone().tiles()->tile("30"), Qt::LeftButton);
    EXPECT_EQ(phone().PhoneFaceValue(), "30");
    EXPECT_EQ(phone().tiles()->markedValue(), "");
    // While logged out, a small value chosen does not replace the stored face value.
    emit phone().smallValues()->chosen(0);
    EXPECT_EQ(phone().PhoneFaceValue(), "30");
    // A number is still checked, but no price is asked without an account, and nothing is said.
    transport.answer("chaxunjinhuojia.php", "成功#<>#98.5");
    // Both pages are checked through their shared base so that the same calls apply to each.
    for (MobileRechargePage* page :
         {static_cast<MobileRechargePage*>(&phone()), static_cast<MobileRechargePage*>(&data())}) {
        page->numberBox()->setValue(QStringLiteral("13800138000"));
        EXPECT_EQ(page->regionLabel()->text(), QStringLiteral("北京 移动运营商"));
        EXPECT_FALSE(page->priceReady());
        EXPECT_FALSE(page->payButton()->isEnabled());
    }
    EXPECT_EQ(transport.count("chaxunjinhuojia.php"), 0u);
    EXPECT_TRUE(prompter.messages.empty());
}

// The data price query carries the carrier, not the number. The 1G tile sends 1 and the 2G tile
// sends 2048, while its caption reads 2G.
TEST_F(RechargePaneTest, DataTilesSendOneForOneGigabyteAndTwoThousandFortyEightForTwo) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#9.7");
    data().numberBox()->setValue(QStringLiteral("18912345678"));
    EXPECT_EQ(data().DataCarrier(), "电信");
    QTest::mouseClick(data().tiles()->tile("1"), Qt::LeftButton);
    EXPECT_EQ(data().tiles()->markedValue(), "1");
    QTest::mouseClick(data().tiles()->tile("2048"), Qt::LeftButton);
    EXPECT_EQ(data().tiles()->tile("2048")->caption()->text(), "2G");
    EXPECT_TRUE(data().tiles()->tile("2048")->isMarked());
    // Three queries: 100 when the number was checked, and then one for each tile clicked.
    EXPECT_EQ(PriceQueries(), (std::vector<std::vector<std::string>>{
                                  {"demo02", "secret", "流量", "电信", "100"},
                                  {"demo02", "secret", "流量", "电信", "1"},
                                  {"demo02", "secret", "流量", "电信", "2048"}}));
    EXPECT_TRUE(data().payButton()->isEnabled());
}

TEST_F(RechargePaneTest, TheDataCheckLeavesThePayButtonToThePrice) {
    LogIn();
    // No price answer: the check passes, the price query fails.
    data().numberBox()->setValue(QStringLiteral("13800138000"));
    EXPECT_TRUE(data().DataNumberChecked());
    EXPECT_FALSE(data().payButton()->isEnabled());
    EXPECT_EQ(prompter.lastText(), kNetworkFailure);
}

// Each case clicks the 100 tile with a given price answer and then restores a priced page. For the
// empty answer the label keeps the 98.5 of the previous restore, but the page still cannot be
// paid.
TEST_F(RechargePaneTest, PriceAnswersDecideWhetherThePageIsPayable) {
    const struct {
        const char* answer;
        const char* label;
        bool payable;
        const char* message;
    } cases[] = {
        {"成功#<>#98.5", "98.5元", true, nullptr},
        {"错误#<>#1003", "--", false, "地区维护或无面值，暂不能充值 错误代码：1003"},
        {"成功", "--", false, "未能取得价格，暂不能充值，请稍后重试"},
        {"", "98.5元", false, "网络原因导致数据传输失败,请检查网络并在稍后重试"},
        // No rule of this page: no price, in the general words; the old price is not charged
        // for the new choice.
        {"无面值", "--", false, "未能取得价格，暂不能充值，请稍后重试"},
    };
    LogIn();
    // The number is checked once; every case re-prices by clicking a tile.
    phone().numberBox()->setValue(QStringLiteral("13800138000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Cleared per case, so the size check counts only this case's warning.
        prompter.messages.clear();
        transport.setAnswer("chaxunjinhuojia.php", c.answer);
        QTest::mouseClick(phone().tiles()->tile("100"), Qt::LeftButton);
        EXPECT_EQ(phone().priceLabel()->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(phone().PhonePriceReady(), c.payable);
        EXPECT_EQ(phone().payButton()->isEnabled(), c.payable);
        if (c.message == nullptr) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.last()->text, QString::fromUtf8(c.message));
            EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
        }
        // Restore a payable page for the next case.
        transport.setAnswer("chaxunjinhuojia.php", "成功#<>#98.5");
        QTest::mouseClick(phone().tiles()->tile("100"), Qt::LeftButton);
    }
}

// The price is 98.5: a credit of exactly 98.50 covers it, while 98.49, one fen short, is refused
// with a message and no dialog.
TEST_F(RechargePaneTest, TheCreditMustCoverThePrice) {
    const struct {
        Money credit;
        bool opens;
    } cases[] = {{98.50_yuan, true}, {98.49_yuan, false}, {1000_yuan, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credit);
        // Logs in again with this case's credit and re-prices the page.
        PricedPhonePage(c.credit);
        prompter.messages.clear();
        PaymentPasswordDialog* dialog = OpenDialog();
        EXPECT_EQ(dialog != nullptr, c.opens);
        if (c.opens) {
            EXPECT_TRUE(prompter.messages.empty());
            delete dialog;
        } else {
            EXPECT_EQ(prompter.lastText(), QStringLiteral("信用点账户余额不足"));
        }
        // A refusal leaves the page payable, so the user can try again once the credit is enough.
        EXPECT_TRUE(phone().payButton()->isEnabled());
    }
}

TEST_F(RechargePaneTest, ThePaymentDialogCapturesTheOrderAndIsLaidOutAsAWindowOfItsOwn) {
    PricedPhonePage();
    PaymentPasswordDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("支付密码"));
    // The dialog has a fixed size; the rectangles below are in its own coordinates.
    EXPECT_EQ(dialog->size(), QSize(410, 164));
    // Modal to the main window, so that the order it shows cannot change under it.
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(dialog->parentWidget(), panes().mainWindow);
    EXPECT_EQ(dialog->amountLabel()->text(), QStringLiteral("98.5元"));
    EXPECT_EQ(dialog->amountLabel()->geometry(), QRect(153, 45, 130, 24));
    EXPECT_EQ(dialog->passwordBox()->geometry(), QRect(92, 79, 199, 42));
    EXPECT_EQ(dialog->passwordBox()->hint(), QStringLiteral("请输入支付密码"));
    EXPECT_TRUE(dialog->passwordBox()->isMasked());
    EXPECT_EQ(dialog->payButton()->geometry(), QRect(312, 77, 69, 48));
    EXPECT_EQ(dialog->payButton()->text(), QStringLiteral("支付"));
    // What is paid for, in the panel under the password row, clear of every other control.
    EXPECT_EQ(dialog->summaryLabel()->text(), QStringLiteral("话费充值 13800138000 面值100元"));
    const QRect summary = dialog->summaryLabel()->geometry();
    // The summary must fit inside the panel rectangle without touching any of the controls listed
    // below.
    EXPECT_TRUE(QRect(4, 35, 400, 111).contains(summary));
    for (const QRect& control :
         {QRect(85, 45, 72, 24), QRect(153, 45, 130, 24), QRect(19, 77, 48, 48),
          QRect(85, 77, 216, 48), QRect(312, 77, 69, 48)}) {
        EXPECT_FALSE(summary.intersects(control));
    }
    const PendingOrder& order = dialog->order();
    EXPECT_EQ(order.kind, OrderKind::Phone);
    EXPECT_EQ(order.target, "13800138000");
    EXPECT_EQ(order.faceValue, "100");
    // The dialog holds its own copy of the order, taken when it opened.
    EXPECT_EQ(order.price, 98.5_yuan);

    // Later changes on the page do not alter the order.
    phone().numberBox()->setValue(QStringLiteral("18912345678"));
    EXPECT_EQ(dialog->order().target, "13800138000");

    // A second order replaces the dialog.
    QPointer<PaymentPasswordDialog> first(dialog);
    PaymentPasswordDialog* second = OpenDialog();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    ASSERT_NE(second, nullptr);
    // The new dialog carries the order as it stood at the second click.
    EXPECT_EQ(second->order().target, "18912345678");
}

// Drawn without the system's frame, as the other skinned windows: its picture's band above the
// panel is its only caption, and dragging it moves the dialog; the panel and the close box do not.
TEST_F(RechargePaneTest, ThePaymentDialogsOwnCaptionMovesIt) {
    PricedPhonePage();
    PaymentPasswordDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // A frameless Qt::Dialog window whose transient parent is the main window, so the system keeps
    // it above the main window.
    EXPECT_EQ(dialog->windowType(), Qt::Dialog);
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    ASSERT_NE(dialog->windowHandle(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), panes().mainWindow->windowHandle());

    // Every drag is by the same offset: a dialog that moves ends up exactly 40 right and 25 down.
    const QPoint by(40, 25);
    const struct {
        const char* what;
        QPoint at;
        bool moves;
    } cases[] = {
        {"the caption band", {200, 15}, true},
        {"the caption band at its left end", {5, 5}, true},
        {"the panel", {30, 60}, false},
        {"the close box", {390, 18}, false},  // last: its release closes the dialog
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The press goes to whichever child lies under the point, as a real click would, and to
        // the dialog itself when no child is there.
        QWidget* target = dialog->childAt(c.at) ? dialog->childAt(c.at) : dialog;
        const QPoint start = dialog->pos();
        const QPoint pressed = dialog->mapToGlobal(c.at);
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFromGlobal(pressed));
        QTest::mouseMove(target, target->mapFromGlobal(pressed + by));
        // The position is compared before the release, so the drag is measured on its own.
        EXPECT_EQ(dialog->pos() - start, c.moves ? by : QPoint());
        // For the close box this release closes the dialog, which is why that case comes last.
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(pressed + by));
    }
}

// A pane whose order is given: the dialog's view of the recharge or the verification pane.
class GivenOrderClient final : public PaymentClient {
public:
    explicit GivenOrderClient(QWidget* pane) : pane_(pane) {}
    QWidget* PaymentPane() override { return pane_; }
    // Overwrites the dialog's order with the prepared one but keeps the kind the dialog set, so
    // the kind comes from the argument given to Open.
    void FillOrder(PendingOrder& order) const override {
        const QString kind = order.kind;
        order = given;
        order.kind = kind;
    }
    // An empty request: the tests that use this client never submit a payment.
    PaymentRequest PaymentRequestFor(const PendingOrder&, const QString&) const override {
        return {};
    }
    PaymentEnd PaymentAnswered(const PendingOrder&, const ServerResponse&,
                               const QDateTime&) override {
        return PaymentEnd::Stays;
    }
    PaymentEnd PaymentLost(const PendingOrder&, const QDateTime&, bool) override {
        return PaymentEnd::Stays;
    }
    // The order to hand over; each case replaces it before opening the dialog.
    PendingOrder given;

private:
    QWidget* pane_;
};

// The dialog names what the password pays for, for every kind of order: the number or account,
// and the face value or product as the pages show them; ID-card and bank-card numbers only by
// their ends. A long line is cut where it is drawn, never where it is read.
TEST_F(RechargePaneTest, ThePaymentDialogNamesWhatIsPaidFor) {
    LogIn();
    GivenOrderClient client(&pane());
    // Builds a recharge order. Option and extra take the carrier, product, card company or line
    // type, and the price is fixed because the summary does not show it.
    const auto order = [](const char* target, const char* faceValue, const char* option = "",
                          const char* extra = "") {
        PendingOrder o;
        o.target = QString::fromUtf8(target);
        o.faceValue = QString::fromUtf8(faceValue);
        o.price = 9.7_yuan;
        o.option = QString::fromUtf8(option);
        o.extra = QString::fromUtf8(extra);
        return o;
    };
    // Builds a lookup order; the mobile number of the mobile lookup travels in extra.
    const auto query = [](const char* name, const char* id, const char* card = "",
                          const char* mobile = "", const char* enterprise = "") {
        PendingOrder o;
        o.personName = QString::fromUtf8(name);
        o.idNumber = QString::fromUtf8(id);
        o.bankCardNumber = QString::fromUtf8(card);
        o.extra = QString::fromUtf8(mobile);
        o.enterpriseKey = QString::fromUtf8(enterprise);
        return o;
    };
    const QString longName =
        QStringLiteral("北京某某某某某某某某某某某某某某科技发展有限责任公司第一分公司");
    const struct {
        QString kind;
        PendingOrder order;
        QString shown;
    } cases[] = {
        {OrderKind::Phone, order("13800138000", "100"),
         QStringLiteral("话费充值 13800138000 面值100元")},
        {OrderKind::Phone, order("13800138000", "2"),
         QStringLiteral("话费充值 13800138000 面值2元")},
        {OrderKind::Data, order("18912345678", "1", "电信"),
         QStringLiteral("流量充值 18912345678 面值1G")},
        {OrderKind::Data, order("18912345678", "2048", "电信"),
         QStringLiteral("流量充值 18912345678 面值2G")},
        {OrderKind::Data, order("18912345678", "100", "电信"),
         QStringLiteral("流量充值 18912345678 面值100M")},
        {OrderKind::Tencent, order("123456789", "20", "Q币充值", "220612"),
         QStringLiteral("腾讯充值 123456789 Q币20个")},
        {OrderKind::Tencent, order("123456789", "3", "QQ超级会员20元直充", "2244800"),
         QStringLiteral("腾讯充值 123456789 QQ超级会员20元直充 3个月")},
        {OrderKind::Fuel, order("1000113200001234567", "1000", "中国石化", "13800138000"),
         QStringLiteral("油卡充值 中国石化 1000113200001234567 面值1000元")},
        {OrderKind::FixedLine, order("021-88888888", "50", "联通", "宽带"),
         QStringLiteral("固话充值 联通宽带 021-88888888 面值50元")},
        {OrderKind::IdCard, query("张三", "11010519491231002X"),
         QStringLiteral("身份证查询 张三 1101**********002X")},
        {OrderKind::Mobile, query("张三", "11010519491231002X", "", "13800138000"),
         QStringLiteral("手机号查询 张三 13800138000")},
        {OrderKind::BankCard, query("张三", "11010519491231002X", "6222020200112233445"),
         QStringLiteral("银行卡查询 张三 6222***********3445")},
        {OrderKind::Enterprise, query("", "", "", "", "91110000123456789X"),
         QStringLiteral("企业工商查询 91110000123456789X")},
        {OrderKind::Enterprise, query("", "", "", "", ""), QStringLiteral("企业工商查询")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        client.given = c.order;
        // Opens the dialog directly with the kind of this case, without going through a page.
        PaymentPasswordDialog* dialog = PaymentPasswordDialog::Open(context, client, c.kind);
        EXPECT_EQ(dialog->summaryLabel()->text(), c.shown);
        // Deleted per case, so only one dialog exists at a time.
        delete dialog;
    }

    // An enterprise key too long for the label is set to show that the text is kept whole.
    client.given = query("", "", "", "", "");
    client.given.enterpriseKey = longName;
    PaymentPasswordDialog* dialog =
        PaymentPasswordDialog::Open(context, client, OrderKind::Enterprise);
    SkinLabel* summary = dialog->summaryLabel();
    // The label keeps the full text: no characters are cut from it.
    EXPECT_EQ(summary->text(), QStringLiteral("企业工商查询 ") + longName);
    // Measured with the label's own font family and pixel size, the text is wider than the label,
    // so it is cut only where it is drawn.
    EXPECT_GT(QFontMetrics(SkinFont(summary->style().fontFamily, summary->style().pixelSize))
                  .horizontalAdvance(summary->text()),
              summary->width());
    // The tooltip repeats the whole line, so it can still be read in full.
    EXPECT_EQ(summary->toolTip(), summary->text());
    EXPECT_EQ(summary->style().elide, Qt::ElideRight);
    delete dialog;
}

TEST_F(RechargePaneTest, AnEmptyPasswordSendsNothing) {
    PricedPhonePage();
    PaymentPasswordDialog* dialog = OpenDialog();
    // No password is entered before the click.
    QTest::mouseClick(dialog->payButton(), Qt::LeftButton);
    EXPECT_EQ(transport.count("chongzhijiekou.php"), 0u);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RechargePaneTest, ASubmittedOrderSetsTheNewBalancesEverywhereAndCloses) {
    PricedPhonePage();
    // A success answer carries the new available and frozen credit after the price.
    transport.answer("chongzhijiekou.php", "成功#<>#88.5#<>#11.5");
    QPointer<PaymentPasswordDialog> dialog = OpenDialog();
    dialog->passwordBox()->setValue(QStringLiteral("pay123456"));
    QTest::mouseClick(dialog->payButton(), Qt::LeftButton);

    const auto orders = transport.exchangesWith("chongzhijiekou.php");
    ASSERT_EQ(orders.size(), 1u);
    // The fields between the leading one and the signature: user, password, payment password, the
    // kind in words, number, face value and price.
    EXPECT_EQ(std::vector<std::string>(orders[0].fields.begin() + 1, orders[0].fields.end() - 1),
              (std::vector<std::string>{"demo02", "secret", "pay123456", "话费充值", "13800138000",
                                        "100", "98.5"}));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.last()->text, QStringLiteral("订单提交成功，等待充值"));
    EXPECT_EQ(prompter.last()->title, QStringLiteral("成功"));
    EXPECT_EQ(prompter.last()->icon, MessageIcon::Information);
    // The answer's balances replace the account's, and the funds overview and credit transfer
    // panes show them with two decimals.
    EXPECT_EQ(account.AvailableCredit, 88.5_yuan);
    EXPECT_EQ(account.FrozenCredit, 11.5_yuan);
    EXPECT_EQ(panes().fundsOverview->availableCreditLabel()->text(), QStringLiteral("88.50"));
    EXPECT_EQ(panes().creditTransfer->creditLabel()->text(), QStringLiteral("88.50"));
    // The dialog closes by deferred deletion, so it is gone only after posted deletes are
    // processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog);
    // The page keeps its number, price and readiness.
    EXPECT_TRUE(phone().PhonePriceReady());
    EXPECT_EQ(phone().numberBox()->value(), "13800138000");
}

TEST_F(RechargePaneTest, RefusedOrdersKeepTheDialogAndTheBalances) {
    const struct {
        const char* answer;
        const char* message;
        bool passwordEmptied;
    } cases[] = {
        {"失败", "支付密码错误,请重新输入", true},
        {"错误#<>#2001", "地区维护或无面值，暂不能充值 错误代码：2001", false},
        {"订单价格已变动，请重新查询价格", "订单价格已变动，请重新查询价格", false},
        // No answer, and the connection was refused: the order surely never left. (An answer
        // lost after the request left is looked up: see the orders' tests.)
        {"", "网络中断，订单未提交，请重新支付", false},
    };
    PricedPhonePage();
    // An answer for the record lookup is registered, yet it must never be queried, not even after
    // the refused connection.
    transport.setAnswer("chaxun.php", "没有找到记录");
    // One dialog is used for every case, since a refusal must keep it open.
    QPointer<PaymentPasswordDialog> dialog = OpenDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        prompter.messages.clear();
        transport.setAnswer("chongzhijiekou.php", c.answer);
        // Only the empty-answer case is marked refused, standing for a connection that never
        // carried the request.
        transport.setRefused("chongzhijiekou.php", *c.answer == '\0');
        dialog->passwordBox()->setValue(QStringLiteral("pay123456"));
        QTest::mouseClick(dialog->payButton(), Qt::LeftButton);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.last()->text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompter.last()->icon, MessageIcon::Warning);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(dialog);
        // Only the wrong-password answer empties the password box.
        EXPECT_EQ(dialog->passwordBox()->value().isEmpty(), c.passwordEmptied);
        EXPECT_TRUE(dialog->payButton()->isEnabled());
        // No refusal changes the credit LogIn set.
        EXPECT_EQ(account.AvailableCredit, 318.75_yuan);
    }
    EXPECT_EQ(transport.count("chaxun.php"), 0u);
}

TEST_F(RechargePaneTest, ASuccessWithoutBalancesSetsNoBalance) {
    PricedPhonePage();
    // Set beforehand, so a success without balance fields can be seen to leave the frozen credit
    // alone.
    account.FrozenCredit = 3_yuan;
    transport.answer("chongzhijiekou.php", "成功");
    PaymentPasswordDialog* dialog = OpenDialog();
    dialog->passwordBox()->setValue(QStringLiteral("pay123456"));
    QTest::mouseClick(dialog->payButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("订单提交成功，等待充值"));
    EXPECT_EQ(account.AvailableCredit, 318.75_yuan);
    EXPECT_EQ(account.FrozenCredit, 3_yuan);
}

TEST_F(RechargePaneTest, ADataOrderCarriesTheCarrier) {
    LogIn();
    // The price answer 9.70 is shown and sent as 9.7.
    transport.answer("chaxunjinhuojia.php", "成功#<>#9.70");
    transport.answer("chongzhijiekou.php", "成功#<>#300#<>#9.7");
    data().numberBox()->setValue(QStringLiteral("13800138000"));
    QTest::mouseClick(data().tiles()->tile("2048"), Qt::LeftButton);
    // LogIn left the phone page shown; the second side button brings the data page forward before
    // it is paid.
    QTest::mouseClick(pane().sideButton(2), Qt::LeftButton);
    QTest::mouseClick(data().payButton(), Qt::LeftButton);
    PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->amountLabel()->text(), QStringLiteral("9.7元"));
    dialog->passwordBox()->setValue(QStringLiteral("pay123456"));
    QTest::mouseClick(dialog->payButton(), Qt::LeftButton);
    const auto orders = transport.exchangesWith("chongzhijiekou.php");
    ASSERT_EQ(orders.size(), 1u);
    // A data order carries one more field than a phone order: the carrier from the lookup, after
    // the price.
    EXPECT_EQ(std::vector<std::string>(orders[0].fields.begin() + 1, orders[0].fields.end() - 1),
              (std::vector<std::string>{"demo02", "secret", "pay123456", "流量充值", "13800138000",
                                        "2048", "9.7", "移动"}));
}

TEST_F(RechargePaneTest, LogoutDisablesThePayButtonsAndKeepsTheBoxes) {
    PricedPhonePage();
    // True is the logged-out state: the pay buttons are disabled, but the numbers typed stay in
    // their boxes.
    SetPaneSessionState(context, true);
    EXPECT_FALSE(phone().payButton()->isEnabled());
    EXPECT_EQ(phone().numberBox()->value(), "13800138000");
    // Logging in again does not re-enable payment on its own: the earlier price is not trusted.
    SetPaneSessionState(context, false);
    EXPECT_FALSE(phone().payButton()->isEnabled());
    // A click on a tile brings the page back to a payable state.
    QTest::mouseClick(phone().tiles()->tile("100"), Qt::LeftButton);
    EXPECT_TRUE(phone().payButton()->isEnabled());
}

}  // namespace
}  // namespace velmora::testing
