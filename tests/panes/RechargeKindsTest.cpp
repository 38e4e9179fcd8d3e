// The Tencent, fuel-card and fixed-line pages and the game catalogue of the recharge pane.
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "ClientFixture.h"
#include "account/LoginPane.h"
#include "payment/PaymentPasswordDialog.h"
#include "protocol/Gbk.h"
#include "recharge/FaceValueTile.h"
#include "recharge/FixedLinePage.h"
#include "recharge/FuelCardPage.h"
#include "recharge/GameCardPane.h"
#include "recharge/RechargePane.h"
#include "recharge/TencentRechargePage.h"
#include "shell/Session.h"
#include "ui/HintEdit.h"
#include "ui/SkinCheckBox.h"
#include "ui/SkinComboBox.h"
#include "ui/SkinLabel.h"
#include "ui/SkinMessageBox.h"
#include "ui/SkinNavButton.h"
#include "ui/SkinPictureButton.h"
#include "ui/SkinRadioButton.h"

namespace velmora::testing {
namespace {

using Fields = std::vector<std::vector<std::string>>;

// Each test starts from freshly built windows. TearDown deletes whatever payment password dialog
// is still open, which is a no-op when Current() is null, so a dialog never carries over into the
// next test.
class RechargeKindsTest : public ClientFixture {
protected:
    void SetUp() override { BuildWindows(); }
    void TearDown() override { delete PaymentPasswordDialog::Current(); }

    // Professional is the default level; the catalogue test passes other levels to get a level
    // refusal. The sequence ends on the recharge navigation, so the pages below are the ones
    // shown.
    void LogIn(const QString& level = Level::Professional) {
        FillAccount(SampleLoginFields(level));
        ApplyAccountState(context);
        SetPaneSessionState(context, false);
        panes().login->hide();
        SelectNavigation(context, NavPane::Recharge);
    }

    RechargePane& pane() { return *panes().recharge; }
    TencentRechargePage& tencent() { return *pane().tencentPage(); }
    FuelCardPage& fuel() { return *pane().fuelPage(); }
    FixedLinePage& fixedLine() { return *pane().fixedLinePage(); }

    // The kind word and the page fields of the price queries sent so far.
    Fields PriceQueries() {
        Fields queries;
        for (const auto& exchange : transport.exchangesWith("chaxunjinhuojia.php")) {
            queries.emplace_back(exchange.fields.begin() + 3, exchange.fields.end() - 1);
        }
        return queries;
    }
    // The fields of the one order sent, from the kind on.
    std::vector<std::string> OrderFields() {
        // EXPECT_EQ only records a size mismatch, so the empty check still guards the indexing
        // when no order was sent, and the comparison that follows fails instead of crashing.
        const auto orders = transport.exchangesWith("chongzhijiekou.php");
        EXPECT_EQ(orders.size(), 1u);
        if (orders.empty()) {
            return {};
        }
        // Skips four leading fields and the trailing one, leaving the kind word, the account, the
        // quantity or face value, the price and the page's extra fields.
        return {orders[0].fields.begin() + 4, orders[0].fields.end() - 1};
    }
    // Types `text` over a box's text, as the user does.
    static void Type(HintEdit* box, const QString& text) {
        // Selecting first makes the keys replace the box's text rather than append to it. Real key
        // events run the page's typing handlers, which setValue in other tests does not.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Requires an open payment dialog. Entering a password and clicking pay sends the order that
    // OrderFields then reads.
    void Confirm() {
        PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current();
        ASSERT_NE(dialog, nullptr);
        dialog->passwordBox()->setValue(QStringLiteral("pay123456"));
        QTest::mouseClick(dialog->payButton(), Qt::LeftButton);
    }
};

// --- Tencent

TEST_F(RechargeKindsTest, TencentProductsCarryTheirCodes) {
    // Eight memberships in list order. Q coins have their own code outside the list.
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"QQ会员10元直充", "222309"}, {"QQ超级会员20元直充", "2244800"},
        {"QQ红钻10元直充", "222301"}, {"QQ黄钻10元直充", "222302"},
        {"QQ粉钻10元直充", "222305"}, {"QQ绿钻10元直充", "222306"},
        {"CF会员30元直充", "222312"}, {"QQ蓝钻10元直充", "222308"},
    };
    ASSERT_EQ(TencentMemberships().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(TencentMemberships()[i].name, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(TencentMemberships()[i].code, QString::fromUtf8(expected[i].second));
    }
    EXPECT_EQ(TencentQCoins().code, "220612");
    // Nine entries: the eight memberships plus an empty one at index 8.
    EXPECT_EQ(tencent().productList()->count(), 9);
    EXPECT_TRUE(tencent().productList()->entry(8).isEmpty());
}

TEST_F(RechargeKindsTest, QuantitiesAreWholeNumbers) {
    // The text is cut to a whole number: "3.7" gives 3, surrounding spaces are allowed, and "0.5",
    // negatives, empty text and anything with letters all give 0.
    const std::vector<std::pair<const char*, int>> cases = {
        {"3", 3}, {"3.7", 3}, {" 12 ", 12}, {"0.5", 0},
        {"", 0},  {"abc", 0}, {"-2", 0},    {"12abc", 0},
    };
    for (const auto& [text, quantity] : cases) {
        EXPECT_EQ(NormaliseTencentQuantity(QString::fromUtf8(text)), quantity) << text;
    }
}

// Before login, both buttons are off and the product list is disabled while Q coins are ticked.
// The geometry checks pin the page layout.
TEST_F(RechargeKindsTest, TencentPageStartsWithQCoinsAndItsButtonsAsTheSessionAllows) {
    EXPECT_TRUE(tencent().qCoinsBox()->isChecked());
    EXPECT_FALSE(tencent().membershipBox()->isChecked());
    EXPECT_FALSE(tencent().productList()->isEnabled());
    EXPECT_EQ(tencent().productList()->currentIndex(), 0);
    EXPECT_EQ(tencent().monthsBox()->value(), "1");
    EXPECT_FALSE(tencent().priceButton()->isEnabled());
    EXPECT_FALSE(tencent().payButton()->isEnabled());
    EXPECT_EQ(tencent().priceButton()->geometry(), QRect(496, 112, 72, 92));
    EXPECT_EQ(tencent().payButton()->geometry(), QRect(208, 298, 143, 43));
    EXPECT_EQ(tencent().priceLabel()->geometry(), QRect(208, 242, 208, 32));
    LogIn();
    EXPECT_TRUE(tencent().priceButton()->isEnabled());
    // Logging in enables only the price button; paying still needs a price.
    EXPECT_FALSE(tencent().payButton()->isEnabled());
}

TEST_F(RechargeKindsTest, TencentPriceQueriesFollowTheTickBoxesAndQuantities) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#2.91");
    const struct {
        bool qCoins;
        const char* quantity;  // typed in the quantity box (Q coins) or the months box
        int listItem;          // -1: leave the list alone
        bool queried;
    } steps[] = {
        {true, "3.7", -1, true},  // queried as 3
        {true, "1", -1, false},   // Q coins come two or more at a time
        {true, "abc", -1, false},
        {false, "1", -1, true},  // a membership from one month; item 1 without touching it
        {false, "2", 1, true},   // QQ超级会员
        {false, "4", 8, true},   // the empty item keeps the product and quantity taken before
    };
    // The tick box is clicked before the value is set, so each value lands in the box that matches
    // the choice.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.quantity);
        QTest::mouseClick(step.qCoins ? tencent().qCoinsBox() : tencent().membershipBox(),
                          Qt::LeftButton);
        (step.qCoins ? tencent().quantityBox() : tencent().monthsBox())
            ->setValue(QString::fromUtf8(step.quantity));
        if (step.listItem >= 0) {
            tencent().productList()->setCurrentIndex(step.listItem);
        }
        // Counting before and after judges each step on its own query.
        const std::size_t before = transport.count("chaxunjinhuojia.php");
        QTest::mouseClick(tencent().priceButton(), Qt::LeftButton);
        EXPECT_EQ(transport.count("chaxunjinhuojia.php"), before + (step.queried ? 1 : 0));
    }
    // Trace: step 1 sends 3, and steps 2 and 3 send nothing. Step 4 sends 222309 for one month
    // from the untouched list, and step 5 sends 2244800 for 2. Step 6 picks the empty entry, which
    // repeats 2244800 and 2, ignoring the typed 4.
    EXPECT_EQ(PriceQueries(), (Fields{{"腾讯系列", "220612", "3"},
                                      {"腾讯系列", "222309", "1"},
                                      {"腾讯系列", "2244800", "2"},
                                      {"腾讯系列", "2244800", "2"}}));
    // An unusable quantity is left in the box as typed, not rewritten.
    EXPECT_EQ(tencent().quantityBox()->value(), "abc");
    // Only the refused "1" produced a message; "abc" was refused silently.
    ASSERT_EQ(prompter.messages.size(), 1u);
    // Not skinned: the plain message box, not the themed one.
    EXPECT_FALSE(prompter.last()->skinned);
    EXPECT_EQ(prompter.last()->text, QStringLiteral("Q币充值单次最少2个起"));
    EXPECT_EQ(prompter.last()->title, QStringLiteral("提示"));
}

TEST_F(RechargeKindsTest, EveryTencentChoiceForgetsThePrice) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#19.40");
    const struct {
        const char* name;
        bool qCoins;  // priced for Q coins, else for a membership
        std::function<void()> change;
    } changes[] = {
        {"quantity", true, [this] { Type(tencent().quantityBox(), QStringLiteral("5")); }},
        {"tick box", true, [this] { QTest::mouseClick(tencent().qCoinsBox(), Qt::LeftButton); }},
        {"list", true, [this] { emit tencent().productList()->chosen(2); }},
        {"months", false, [this] { Type(tencent().monthsBox(), QStringLiteral("3")); }},
    };
    for (const auto& [name, qCoins, change] : changes) {
        SCOPED_TRACE(name);
        // The quantity is set again after the tick click, so the price is taken for 20 whatever
        // the click did to the box.
        tencent().quantityBox()->setValue(QStringLiteral("20"));
        QTest::mouseClick(qCoins ? tencent().qCoinsBox() : tencent().membershipBox(),
                          Qt::LeftButton);
        tencent().quantityBox()->setValue(QStringLiteral("20"));
        QTest::mouseClick(tencent().priceButton(), Qt::LeftButton);
        ASSERT_TRUE(tencent().TencentPriceReady());
        ASSERT_EQ(tencent().priceLabel()->text(), QStringLiteral("19.40元"));
        change();
        EXPECT_FALSE(tencent().TencentPriceReady());
        EXPECT_FALSE(tencent().payButton()->isEnabled());
        // "--" is the label's text when no price is held.
        EXPECT_EQ(tencent().priceLabel()->text(), QStringLiteral("--"));
    }
}

// The hint leaving and coming back as the focus passes through an empty box is not the user
// typing: the price stays.
TEST_F(RechargeKindsTest, TheFocusPassingAnEmptyBoxKeepsThePrice) {
    LogIn();
    // The window is made active so that setFocus makes the box the focus widget and hasFocus can
    // hold.
    QApplication::setActiveWindow(window.get());
    transport.answer("chaxunjinhuojia.php", "成功#<>#19.40");
    QTest::mouseClick(tencent().membershipBox(), Qt::LeftButton);
    QTest::mouseClick(tencent().priceButton(), Qt::LeftButton);
    ASSERT_TRUE(tencent().TencentPriceReady());
    const struct {
        const char* name;
        int side;  // the side button of the page
        RechargePage* page;
        HintEdit* box;  // empty, showing its hint
        const char* price;
        bool payable;
    } cases[] = {
        {"fixed line before any choice", 5, &fixedLine(), fixedLine().numberBox(), "98.50-100.00元",
         false},
        {"Tencent membership, quantity box", 3, &tencent(), tencent().quantityBox(), "19.40元",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.box->showsHint());
        // Side buttons: 3 opens the Tencent page, 4 the fuel page, 5 the fixed-line page and 6 the
        // game catalogue.
        pane().SelectRechargePage(c.side);
        c.box->setFocus();
        ASSERT_TRUE(c.box->hasFocus());
        // Focus arriving clears the hint and focus leaving restores it. Both change the box's text
        // without the user typing, and neither may count as an edit.
        ASSERT_FALSE(c.box->showsHint());
        pane().focusHolder()->setFocus();
        EXPECT_TRUE(c.box->showsHint());
        EXPECT_EQ(c.page->priceLabel()->text(), QString::fromUtf8(c.price));
        EXPECT_EQ(c.page->priceReady(), c.payable);
        EXPECT_EQ(c.page->payButton()->isEnabled(), c.payable);
    }
}

TEST_F(RechargeKindsTest, TheNicknameIsLookedUpWithTheNumberEncoded) {
    LogIn();
    QTest::mouseClick(tencent().nicknameButton(), Qt::LeftButton);
    // With only the hint in the QQ box, clicking moves the focus and sends nothing.
    EXPECT_TRUE(transport.exchanges().empty());  // the hint only takes the focus

    transport.answer("cgi_get_portrait.fcg", "portraitCallBack({\"10001\":[\"u\",0,\"小明\",0]})");
    tencent().qqBox()->setValue(QStringLiteral("10001&x=1"));
    QTest::mouseClick(tencent().nicknameButton(), Qt::LeftButton);
    ASSERT_EQ(transport.exchanges().size(), 1u);
    const auto& lookup = transport.exchanges().front();
    // The number is percent-encoded, so "&" becomes %26 and "=" becomes %3D, and the typed text
    // cannot add a query parameter. The host is the local test server.
    EXPECT_EQ(lookup.url, "http://127.0.0.1:9580/fcg-bin/cgi_get_portrait.fcg?uins=10001%26x%3D1");
    EXPECT_TRUE(lookup.method.empty() || lookup.method == "GET");
    // The label takes "小明", the third element of the array keyed by the number in the JSONP
    // callback.
    EXPECT_EQ(tencent().nicknameLabel()->text(), QStringLiteral("小明"));

    transport.setAnswer("cgi_get_portrait.fcg", "portraitCallBack({})");
    QTest::mouseClick(tencent().nicknameButton(), Qt::LeftButton);
    // An empty callback object clears the previous nickname and says none was found.
    EXPECT_TRUE(tencent().nicknameLabel()->text().isEmpty());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("未找到该QQ的昵称"));
}

TEST_F(RechargeKindsTest, ATencentOrderNeedsAQqNumberAndCarriesTheProduct) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#19.40");
    transport.answer("chongzhijiekou.php", "成功#<>#299.3#<>#19.4");
    QTest::mouseClick(tencent().membershipBox(), Qt::LeftButton);
    tencent().productList()->setCurrentIndex(1);
    QTest::mouseClick(tencent().priceButton(), Qt::LeftButton);
    ASSERT_TRUE(tencent().payButton()->isEnabled());
    // The hint is no QQ number: no order is started for it.
    QTest::mouseClick(tencent().payButton(), Qt::LeftButton);
    // No dialog means no order was started.
    EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);
    tencent().qqBox()->setValue(QStringLiteral("10001"));
    QTest::mouseClick(tencent().payButton(), Qt::LeftButton);
    Confirm();
    // The months box still holds its default 1, and the price answered as "19.40" goes out as
    // "19.4"; the product name and code come last.
    EXPECT_EQ(OrderFields(), (std::vector<std::string>{"腾讯充值", "10001", "1", "19.4",
                                                       "QQ超级会员20元直充", "2244800"}));
}

// --- fuel cards

TEST_F(RechargeKindsTest, CardNumbersMustFitTheCompany) {
    // From these cases: 中国石油 takes the 16-digit 9… card but not 15 or 17 digits or an 8… start.
    // 中国石化 takes the 19-digit 100011… card but not 100012… or 18 digits. Any other company accepts
    // nothing.
    const QString petro = QStringLiteral("中国石油");
    const QString sinopec = QStringLiteral("中国石化");
    const struct {
        const QString& company;
        const char* card;
        bool accepted;
    } cases[] = {
        {petro, "9000000000000001", true},      {sinopec, "9000000000000001", false},
        {petro, "900000000000001", false},      {petro, "90000000000000011", false},
        {petro, "8000000000000001", false},     {sinopec, "1000110000000000001", true},
        {petro, "1000110000000000001", false},  {sinopec, "1000120000000000001", false},
        {sinopec, "100011000000000001", false}, {QStringLiteral("其他"), "9000000000000001", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFuelCardNumber(c.company, QString::fromUtf8(c.card)), c.accepted)
            << c.company.toStdString() << " " << c.card;
    }
}

TEST_F(RechargeKindsTest, OnlySinopecSellsTheThousandYuanCard) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#996.00");
    FaceValueTile* thousand = fuel().tiles()->tile("1000");
    // The page starts on 中国石油 at 500, so the 1000 tile is hidden.
    EXPECT_EQ(fuel().FuelCompany(), "中国石油");
    EXPECT_EQ(fuel().FuelFaceValue(), "500");
    EXPECT_TRUE(thousand->isHidden());

    QTest::mouseClick(fuel().sinopecChoice(), Qt::LeftButton);
    EXPECT_FALSE(thousand->isHidden());
    EXPECT_EQ(transport.count("chaxunjinhuojia.php"), 0u);  // choosing asks nothing by itself
    QTest::mouseClick(thousand, Qt::LeftButton);
    // Clicking the revealed tile asked the 中国石化 price for 1000, the first query listed below.
    EXPECT_EQ(fuel().tiles()->markedValue(), "1000");

    QTest::mouseClick(fuel().petroChinaChoice(), Qt::LeftButton);
    EXPECT_TRUE(thousand->isHidden());
    EXPECT_EQ(fuel().FuelFaceValue(), "500");
    // Switching back hides 1000, falls back to the 500 mark, and asks that price, the second
    // query.
    EXPECT_EQ(fuel().tiles()->markedValue(), "500");
    EXPECT_EQ(PriceQueries(),
              (Fields{{"加油卡", "中国石化", "1000"}, {"加油卡", "中国石油", "500"}}));
}

TEST_F(RechargeKindsTest, AnotherCompanyForgetsThePriceAndAsksItsOwn) {
    LogIn();
    const struct {
        const char* name;
        const char* card;  // typed before the change; empty: none
        bool tileChosen;
        bool asked;  // the new company's price is asked
    } cases[] = {
        {"card and face value", "1000110000000000001", true, true},
        {"no card", "", true, false},
        {"no face value chosen", "1000110000000000001", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the company, the card and the tile mark, so the cases do not depend on
        // each other's leftovers.
        fuel().ChooseCompany(QStringLiteral("中国石油"));
        fuel().cardBox()->setValue(QString::fromUtf8(c.card));
        fuel().tiles()->Mark(QString());
        transport.setAnswer("chaxunjinhuojia.php", "成功#<>#99.30");
        if (c.tileChosen) {
            QTest::mouseClick(fuel().tiles()->tile("100"), Qt::LeftButton);
            ASSERT_TRUE(fuel().FuelPriceReady());
            ASSERT_EQ(fuel().priceLabel()->text(), QStringLiteral("99.30元"));
        }
        const std::size_t before = PriceQueries().size();
        transport.setAnswer("chaxunjinhuojia.php", "成功#<>#98.80");
        QTest::mouseClick(fuel().sinopecChoice(), Qt::LeftButton);
        const Fields queries = PriceQueries();
        // Only the queries sent by the company change, sliced off after the earlier count.
        const Fields asked(queries.begin() + static_cast<std::ptrdiff_t>(before), queries.end());
        // The new company's price is asked only when both a card and a tile are present; without
        // one of them the old price is dropped and nothing is asked.
        const Fields expected = c.asked ? Fields{{"加油卡", "中国石化", "100"}} : Fields{};
        EXPECT_EQ(asked, expected);
        // Never the other company's price: the new one, or none.
        EXPECT_EQ(fuel().priceLabel()->text(),
                  c.asked ? QStringLiteral("98.80元") : QStringLiteral("--"));
        EXPECT_EQ(fuel().FuelPriceReady(), c.asked);
        EXPECT_EQ(fuel().payButton()->isEnabled(), c.asked);
    }
}

TEST_F(RechargeKindsTest, AFuelOrderChecksTheCardAndTheHoldersMobileFirst) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#99.30");
    transport.answer("chongzhijiekou.php", "成功#<>#219.45#<>#99.3");
    QTest::mouseClick(fuel().tiles()->tile("100"), Qt::LeftButton);
    ASSERT_TRUE(fuel().FuelPriceReady());
    const struct {
        const char* card;
        const char* mobile;
        const char* refusal;  // null: nothing said, or the order starts
    } steps[] = {
        {"", "", nullptr},  // focus only
        {"9000000000000001", "", nullptr},
        {"1000110000000000001", "13800138000", "加油卡卡号有误"},
        {"9000000000000001", "1380013800", "手机号有误"},
    };
    // Every step opens no dialog: an empty card moves the focus silently, a valid card with no
    // mobile is refused silently, and the other two give error messages.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.card);
        prompter.messages.clear();
        fuel().cardBox()->setValue(QString::fromUtf8(step.card));
        fuel().mobileBox()->setValue(QString::fromUtf8(step.mobile));
        QTest::mouseClick(fuel().payButton(), Qt::LeftButton);
        EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);
        if (step.refusal == nullptr) {
            EXPECT_TRUE(prompter.messages.empty());
        } else {
            // The 中国石化-shaped card fails because the company is still 中国石油, and a 10-digit mobile
            // is one digit short.
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_EQ(prompter.last()->text, QString::fromUtf8(step.refusal));
            EXPECT_EQ(prompter.last()->title, QStringLiteral("信息："));
            EXPECT_EQ(prompter.last()->systemIcon, SystemIcon::Error);
        }
    }
    fuel().mobileBox()->setValue(QStringLiteral("13800138000"));
    QTest::mouseClick(fuel().payButton(), Qt::LeftButton);
    Confirm();
    // Fields after the price: the company, then the holder's mobile.
    EXPECT_EQ(OrderFields(), (std::vector<std::string>{"油卡充值", "9000000000000001", "100",
                                                       "99.3", "中国石油", "13800138000"}));
}

// --- fixed lines

TEST_F(RechargeKindsTest, FixedLineChoicesAskAgainOnceANumberIsThere) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#98.50");
    // A tile with the hint still in the box: marked, the focus goes to the box, nothing asked.
    QTest::mouseClick(fixedLine().tiles()->tile("50"), Qt::LeftButton);
    // With the hint in the box, the tile is only marked and nothing is asked.
    EXPECT_EQ(fixedLine().tiles()->markedValue(), "50");
    EXPECT_EQ(transport.count("chaxunjinhuojia.php"), 0u);

    fixedLine().numberBox()->setValue(QStringLiteral("021-88888888"));
    QTest::mouseClick(fixedLine().tiles()->tile("100"), Qt::LeftButton);
    QTest::mouseClick(fixedLine().unicomChoice(), Qt::LeftButton);
    QTest::mouseClick(fixedLine().broadbandChoice(), Qt::LeftButton);
    QTest::mouseClick(fixedLine().landlineChoice(), Qt::LeftButton);
    EXPECT_EQ(fixedLine().FixedLineCarrier(), "联通");
    EXPECT_EQ(fixedLine().FixedLineKind(), "固话");
    // Four queries: the tile (default carrier 电信), 联通, broadband and landline. The broadband one
    // looks like the rest because the query's kind word stays "固话" and the line kind is not among
    // these fields.
    EXPECT_EQ(PriceQueries(), (Fields{{"固话", "电信", "100", "021-88888888"},
                                      {"固话", "联通", "100", "021-88888888"},
                                      {"固话", "联通", "100", "021-88888888"},
                                      {"固话", "联通", "100", "021-88888888"}}));
    EXPECT_TRUE(fixedLine().payButton()->isEnabled());

    // Typing forgets the price until the next choice.
    QTest::keyClick(fixedLine().numberBox(), Qt::Key_9);
    EXPECT_EQ(fixedLine().priceLabel()->text(), QStringLiteral("--"));
    EXPECT_FALSE(fixedLine().FixedLinePriceReady());
    EXPECT_FALSE(fixedLine().payButton()->isEnabled());
}

TEST_F(RechargeKindsTest, FixedLineStockAnswersAndNetworkFailures) {
    LogIn();
    fixedLine().numberBox()->setValue(QStringLiteral("021-88888888"));
    transport.setAnswer("chaxunjinhuojia.php", "成功#<>#98.50");
    QTest::mouseClick(fixedLine().tiles()->tile("100"), Qt::LeftButton);
    // Without an answer the page is no longer payable, though its pay button is left as it is.
    transport.setAnswer("chaxunjinhuojia.php", "");
    QTest::mouseClick(fixedLine().tiles()->tile("100"), Qt::LeftButton);
    // The empty answer leaves the page unpayable although its button stays on, and the click opens
    // no dialog.
    EXPECT_FALSE(fixedLine().FixedLinePriceReady());
    EXPECT_TRUE(fixedLine().payButton()->isEnabled());
    QTest::mouseClick(fixedLine().payButton(), Qt::LeftButton);
    EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);
    // Out of stock: only the bare word, and without a message.
    prompter.messages.clear();
    transport.setAnswer("chaxunjinhuojia.php", "无库存");
    // 300 is asked with the out-of-stock answer, which clears the label and the button without any
    // message.
    QTest::mouseClick(fixedLine().tiles()->tile("300"), Qt::LeftButton);
    EXPECT_EQ(fixedLine().priceLabel()->text(), QStringLiteral("--"));
    EXPECT_FALSE(fixedLine().payButton()->isEnabled());
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(RechargeKindsTest, ABroadbandOrderSendsItsLineKind) {
    LogIn();
    transport.answer("chaxunjinhuojia.php", "成功#<>#49.25");
    transport.answer("chongzhijiekou.php", "成功#<>#269.5#<>#49.25");
    fixedLine().numberBox()->setValue(QStringLiteral("010-66668888"));
    QTest::mouseClick(fixedLine().broadbandChoice(), Qt::LeftButton);
    QTest::mouseClick(fixedLine().tiles()->tile("50"), Qt::LeftButton);
    QTest::mouseClick(fixedLine().payButton(), Qt::LeftButton);
    Confirm();
    // The line kind 宽带 follows the carrier, and "49.25" goes out unchanged.
    EXPECT_EQ(OrderFields(), (std::vector<std::string>{"固话充值", "010-66668888", "50", "49.25",
                                                       "电信", "宽带"}));
}

// --- every page

// Enter in the last box of a page goes on to the payment once the page shows a price, and does
// nothing before; where typing forgets the price, Enter after typing does nothing again.
TEST_F(RechargeKindsTest, EnterInAPagesLastBoxOpensThePaymentOnceAPriceShows) {
    LogIn();
    QApplication::setActiveWindow(window.get());
    // setAnswer gives every query 19.40, which the dialog shows as "19.4元".
    transport.setAnswer("chaxunjinhuojia.php", "成功#<>#19.40");
    const struct {
        const char* name;
        int page;
        QString kind;
        std::function<HintEdit*()> box;
        std::function<void()> fill;   // the page's inputs, before any price
        std::function<void()> price;  // what asks the price
        bool typingForgetsThePrice;
    } cases[] = {
        {"fuel card holder's mobile", 4, OrderKind::Fuel, [this] { return fuel().mobileBox(); },
         [this] {
             fuel().cardBox()->setValue(QStringLiteral("9000000000000001"));
             Type(fuel().mobileBox(), QStringLiteral("13800138000"));
         },
         [this] { QTest::mouseClick(fuel().tiles()->tile("100"), Qt::LeftButton); }, false},
        {"fixed-line number", 5, OrderKind::FixedLine, [this] { return fixedLine().numberBox(); },
         [this] { Type(fixedLine().numberBox(), QStringLiteral("021-88888888")); },
         [this] { QTest::mouseClick(fixedLine().tiles()->tile("50"), Qt::LeftButton); }, true},
        {"Tencent quantity", 3, OrderKind::Tencent, [this] { return tencent().quantityBox(); },
         [this] {
             tencent().qqBox()->setValue(QStringLiteral("123456789"));
             QTest::mouseClick(tencent().qCoinsBox(), Qt::LeftButton);
             Type(tencent().quantityBox(), QStringLiteral("20"));
         },
         [this] { QTest::mouseClick(tencent().priceButton(), Qt::LeftButton); }, true},
        {"Tencent months", 3, OrderKind::Tencent, [this] { return tencent().monthsBox(); },
         [this] {
             QTest::mouseClick(tencent().membershipBox(), Qt::LeftButton);
             Type(tencent().monthsBox(), QStringLiteral("3"));
         },
         [this] { QTest::mouseClick(tencent().priceButton(), Qt::LeftButton); }, true},
    };
    // Per case: Enter before a price opens nothing. After the price, Enter opens the dialog for
    // the page's order kind, and the test deletes it so the next check starts from a null
    // Current().
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane().SelectRechargePage(c.page);
        c.fill();
        HintEdit* box = c.box();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);

        c.price();
        ASSERT_TRUE(pane().page(c.page)->priceReady());
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        PaymentPasswordDialog* dialog = PaymentPasswordDialog::Current();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->order().kind, c.kind);
        EXPECT_EQ(dialog->amountLabel()->text(), QStringLiteral("19.4元"));
        delete dialog;

        // The fuel case skips this check; for the others, one typed digit drops the price, so
        // Enter opens nothing again.
        if (c.typingForgetsThePrice) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_1);
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(PaymentPasswordDialog::Current(), nullptr);
        }
    }
    // None of the refused Enter presses produced a message.
    EXPECT_TRUE(prompter.messages.empty());
}

// --- the catalogue

TEST_F(RechargeKindsTest, TheCatalogueHoldsItsProductsFourToARow) {
    QTableWidget* grid = panes().gameCard->grid();
    EXPECT_EQ(panes().gameCard->geometry(), QRect(158, 0, 717, 477));
    // 48 rows of 4 hold all 192 names, and four 165-pixel columns span 660 of the grid's 702
    // pixels.
    EXPECT_EQ(grid->rowCount(), 48);
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->size(), QSize(702, 447));
    EXPECT_EQ(GameCardPane::Catalogue().size(), 192);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(grid->columnWidth(column), 165);
        EXPECT_EQ(grid->item(0, column)->textAlignment(), Qt::AlignCenter);
    }
    const QStringList firstRow = {"传奇世界2_盛大通行证_时间_", "寻仙", "剑仙", "战地风云OL"};
    const QStringList lastRow = {"迅雷白金会员（VIP1年）", "魔兽世界季卡直充", "腾讯剑灵点券",
                                 "腾讯逆战点券"};
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(grid->item(0, column)->text(), firstRow.at(column));
        EXPECT_EQ(grid->item(47, column)->text(), lastRow.at(column));
    }
    // Filled row by row: cell (5, 3) is index 5×4+3 = 23, the 24th name.
    EXPECT_EQ(grid->item(5, 3)->text(), QStringLiteral("腾讯视频VIP会员"));  // the 24th name
}

TEST_F(RechargeKindsTest, DoubleClickingAProductSaysWhyNothingCanBeOrdered) {
    const struct {
        bool loggedIn;
        const QString& level;
        const char* message;  // null: nothing happens
        bool skinned;
    } cases[] = {
        {false, Level::Professional, nullptr, false},
        {true, Level::Personal, "当前级别不能使用该功能", true},
        {true, Level::Professional, "游戏充值渠道维护,请稍后再试", false},
        {true, Level::EnterpriseFlagship, "游戏充值渠道维护,请稍后再试", false},
    };
    // The cases share one fixture in order, so each later case logs in again over the previous
    // one; messages are cleared per case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level.toStdString());
        prompter.messages.clear();
        if (c.loggedIn) {
            LogIn(c.level);
        }
        // Side button 6 opens the catalogue, where (3, 2) is double-clicked.
        QTest::mouseClick(pane().sideButton(6), Qt::LeftButton);
        QTableWidget* grid = panes().gameCard->grid();
        grid->setCurrentCell(3, 2);
        emit grid->cellDoubleClicked(3, 2);
        if (c.message == nullptr) {
            EXPECT_TRUE(prompter.messages.empty());
            continue;
        }
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.last()->text, QString::fromUtf8(c.message));
        EXPECT_EQ(prompter.last()->skinned, c.skinned);
        // The maintenance refusal comes in a plain box titled 维护, while the level refusal is
        // skinned.
        if (!c.skinned) {
            EXPECT_EQ(prompter.last()->title, QStringLiteral("维护"));
        }
    }
    // No case sent anything over the network.
    EXPECT_TRUE(transport.exchanges().empty());
}

}  // namespace
}  // namespace velmora::testing
