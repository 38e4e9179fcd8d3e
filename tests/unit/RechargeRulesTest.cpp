// The rules of the recharge pages that need no window: reading price and order answers, the
// order's fields, the mobile-number check's address and answer, and the small text helpers.
#include <gtest/gtest.h>

#include <QStringList>

#include "payment/PaidOrder.h"
#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "recharge/MobileNumberLookup.h"
#include "recharge/PriceQuery.h"
#include "shell/TextFields.h"

namespace velmora {
namespace {

// Turns readable UTF-8 test text into GBK bytes, so each case reaches ServerResponse in the
// encoding it decodes.
ServerResponse Answer(const char* utf8) {
    return ServerResponse::FromBytes(Utf8ToGbk(utf8));
}

using Outcome = PriceVerdict::Outcome;

// One price answer for one page kind, and what the page must make of it; "*" in the last field
// stands for the general no-price message rather than a literal text.
struct PriceCase {
    PriceQueryKind kind;
    const char* answer;
    Outcome outcome;
    const char* priceOrMessage;  // the price when priced, the message when refused
};

TEST(RechargeRulesTest, PriceAnswersAreReadByEachPagesOwnRule) {
    const QString noPrice = NoPriceMessage;
    // A worked pair from the table: 98.500 is priced and returned with its trailing zeros, while
    // 9.705 is refused because its nonzero third decimal leaves a fraction of a fen.
    const PriceCase cases[] = {
        // Every page: a price makes it payable.
        {PriceQueryKind::Phone, "成功#<>#98.5", Outcome::Priced, "98.5"},
        {PriceQueryKind::Data, "成功#<>#9.7", Outcome::Priced, "9.7"},
        {PriceQueryKind::Tencent, "成功#<>#19.60", Outcome::Priced, "19.60"},
        {PriceQueryKind::Fuel, "成功#<>#492", Outcome::Priced, "492"},
        {PriceQueryKind::FixedLine, "成功#<>#99.2", Outcome::Priced, "99.2"},
        // Shown as written: zeros past the fen are still a price of whole fen.
        {PriceQueryKind::Phone, "成功#<>#98.500", Outcome::Priced, "98.500"},
        // Each page's own refusal.
        {PriceQueryKind::Phone, "错误#<>#1003", Outcome::Refused,
         "地区维护或无面值，暂不能充值 错误代码：1003"},
        {PriceQueryKind::Data, "无面值", Outcome::Refused,
         "无流量面值，暂不能充值 错误代码：10112"},
        {PriceQueryKind::Tencent, "无库存#<>#777", Outcome::Refused,
         "无库存，暂不能充值 错误代码：10112"},
        {PriceQueryKind::Fuel, "无面值#<>#1", Outcome::Refused,
         "无加油卡面值，暂不能充值 错误代码：10112"},
        {PriceQueryKind::FixedLine, "无库存", Outcome::Refused, ""},
        // Another page's refusal word, more than the bare word, or any other answer: no price,
        // in the general words.
        {PriceQueryKind::Data, "错误#<>#1003", Outcome::Refused, "*"},
        {PriceQueryKind::Phone, "无面值", Outcome::Refused, "*"},
        {PriceQueryKind::FixedLine, "无库存#<>#3", Outcome::Refused, "*"},
        {PriceQueryKind::Fuel, "登录失败", Outcome::Refused, "*"},
        // "成功" without a usable price never makes a page payable.
        {PriceQueryKind::Phone, "成功", Outcome::Refused, ""},
        {PriceQueryKind::Data, "成功#<>#", Outcome::Refused, ""},
        {PriceQueryKind::Fuel, "成功#<>#abc", Outcome::Refused, ""},
        {PriceQueryKind::Tencent, "成功#<>#-5", Outcome::Refused, ""},
        {PriceQueryKind::FixedLine, "成功#<>#0", Outcome::Refused, ""},
        {PriceQueryKind::Phone, "成功#<>#1e3", Outcome::Refused, ""},
        // A fraction of a fen is no price the order could pay exactly.
        {PriceQueryKind::Data, "成功#<>#9.705", Outcome::Refused, ""},
    };
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.answer);
        const PriceVerdict verdict = ReadPriceAnswer(c.kind, Answer(c.answer));
        EXPECT_EQ(verdict.outcome, c.outcome);
        // There are three checks. A priced row compares the price text. A refused row whose answer
        // starts with "成功" or whose message is "*" must give NoPriceMessage, so the empty strings
        // in those rows are never compared. Any other refusal must give its row's text exactly,
        // which for the fixed-line "无库存" row is the empty string.
        if (c.outcome == Outcome::Priced) {
            EXPECT_EQ(verdict.price, QString::fromUtf8(c.priceOrMessage));
        } else if (c.outcome == Outcome::Refused &&
                   (QString(c.answer).startsWith("成功") || QString(c.priceOrMessage) == "*")) {
            EXPECT_EQ(verdict.message, noPrice);
        } else {
            EXPECT_EQ(verdict.message, QString::fromUtf8(c.priceOrMessage));
        }
    }
}

TEST(RechargeRulesTest, PriceQueriesCarryTheirKindWordAndThePagesFields) {
    // The fields go out as user, password, the kind's word, then the page's own fields unchanged
    // and in order; the spaced phone number is sent with its spaces, unlike in the number-check
    // address.
    EXPECT_EQ(PriceQueryFields(PriceQueryKind::Phone, "u", "p", {"138 0013 8000", "100"}),
              (QStringList{"u", "p", "话费", "138 0013 8000", "100"}));
    EXPECT_EQ(PriceQueryFields(PriceQueryKind::Data, "u", "p", {"移动", "2048"}),
              (QStringList{"u", "p", "流量", "移动", "2048"}));
    EXPECT_EQ(PriceQueryFields(PriceQueryKind::Tencent, "u", "p", {"2244800", "3"}),
              (QStringList{"u", "p", "腾讯系列", "2244800", "3"}));
    EXPECT_EQ(PriceQueryFields(PriceQueryKind::Fuel, "u", "p", {"中国石化", "1000"}),
              (QStringList{"u", "p", "加油卡", "中国石化", "1000"}));
    EXPECT_EQ(PriceQueryFields(PriceQueryKind::FixedLine, "u", "p", {"电信", "100", "02088886666"}),
              (QStringList{"u", "p", "固话", "电信", "100", "02088886666"}));
}

TEST(RechargeRulesTest, OrdersCarrySevenEightOrNineFieldsByKind) {
    // One order is reused for every kind and only its kind changes, so option and extra are always
    // filled: the count of seven, eight or nine fields comes from the kind alone.
    PendingOrder order;
    order.target = "13800138000";
    order.faceValue = "100";
    order.price = 98.50_yuan;
    order.option = "移动";
    order.extra = "宽带";
    const struct {
        // Binds to the OrderKind constants, which the loop also copies into order.kind and into
        // the expected fields.
        const QString& kind;
        QStringList tail;  // after the price
    } cases[] = {
        {OrderKind::Phone, {}},
        {OrderKind::Data, {"移动"}},
        {OrderKind::Fuel, {"移动", "宽带"}},
        {OrderKind::Tencent, {"移动", "宽带"}},
        {OrderKind::FixedLine, {"移动", "宽带"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        order.kind = c.kind;
        // Worked for Data: user, secret, pay1234, the kind, 13800138000, 100, then 98.50 yuan
        // written as 98.5, then the option, for eight fields.
        const QStringList expected =
            QStringList{"user", "secret", "pay1234", c.kind, "13800138000", "100", "98.5"} + c.tail;
        EXPECT_EQ(RechargeOrderFields(order, "user", "secret", "pay1234"), expected);
    }
}

TEST(RechargeRulesTest, PricesTravelAsPlainDecimalsAndAreReadBackFromTheirLabels) {
    // Trailing zeros are dropped and whole amounts carry no point; 0.10 plus 0.20 prints as 0.3,
    // with no stray digits from the sum.
    EXPECT_EQ(OrderPriceText(98.50_yuan), "98.5");
    EXPECT_EQ(OrderPriceText(100_yuan), "100");
    EXPECT_EQ(OrderPriceText(0.10_yuan + 0.20_yuan), "0.3");
    EXPECT_EQ(OrderPriceText(0.05_yuan), "0.05");
    EXPECT_EQ(OrderPriceText(1234567.89_yuan), "1234567.89");
    // A label is read up to 元, and a range such as 96.50-100.00 gives its first price. Extra zero
    // decimals are accepted, while a nonzero third decimal, a dash placeholder or empty text gives
    // no price.
    EXPECT_EQ(PriceFromLabel("98.50元"), 98.50_yuan);
    EXPECT_EQ(PriceFromLabel("492元"), 492_yuan);
    EXPECT_EQ(PriceFromLabel("96.50-100.00元"), 96.50_yuan);
    EXPECT_EQ(PriceFromLabel("98.500元"), 98.50_yuan);
    EXPECT_FALSE(PriceFromLabel("98.505元"));
    EXPECT_FALSE(PriceFromLabel("--"));
    EXPECT_FALSE(PriceFromLabel(""));
}

TEST(RechargeRulesTest, OrderAnswersSayWhatHappened) {
    using O = RechargeVerdict::Outcome;
    // The refusal wording depends on the kind: Phone and Data share one text, Fuel has its own,
    // and the remaining two kinds share a third. Each one appends the code from the answer's
    // second field.
    const struct {
        const QString& kind;
        const char* answer;
        O outcome;
        const char* message;
        std::optional<Money> available;
        std::optional<Money> frozen;
    } cases[] = {
        {OrderKind::Phone, "成功#<>#88.5#<>#11.5", O::Submitted, "订单提交成功，等待充值",
         88.50_yuan, 11.50_yuan},
        // No balance is set from a missing or unreadable field.
        {OrderKind::Phone, "成功", O::Submitted, "订单提交成功，等待充值", {}, {}},
        {OrderKind::Data, "成功#<>#abc#<>#2", O::Submitted, "订单提交成功，等待充值", {}, 2_yuan},
        {OrderKind::Data,
         "成功#<>#88.505#<>#2",
         O::Submitted,
         "订单提交成功，等待充值",
         {},
         2_yuan},
        {OrderKind::Phone,
         "错误#<>#2001",
         O::Refused,
         "地区维护或无面值，暂不能充值 错误代码：2001",
         {},
         {}},
        {OrderKind::Data,
         "错误#<>#7",
         O::Refused,
         "地区维护或无面值，暂不能充值 错误代码：7",
         {},
         {}},
        {OrderKind::Fuel,
         "错误#<>#7",
         O::Refused,
         "地区维护或库存不足，暂不能充值 错误代码：7",
         {},
         {}},
        {OrderKind::Tencent,
         "错误#<>#7",
         O::Refused,
         "渠道维护或库存不足，暂不能充值 错误代码：7",
         {},
         {}},
        {OrderKind::FixedLine,
         "错误#<>#7",
         O::Refused,
         "渠道维护或库存不足，暂不能充值 错误代码：7",
         {},
         {}},
        {OrderKind::Phone, "失败", O::WrongPassword, "支付密码错误,请重新输入", {}, {}},
        {OrderKind::Phone, "信用点余额不足#<>#3", O::Other, "信用点余额不足#<>#3", {}, {}},
    };
    // Worked: for 成功#<>#abc#<>#2 the available credit stays unset but the frozen credit becomes 2
    // yuan, and 88.505 is left unset just like abc. 失败 is the wrong-password case, and an unknown
    // answer comes back as Other with its whole text as the message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        const RechargeVerdict verdict = ReadRechargeAnswer(c.kind, Answer(c.answer));
        EXPECT_EQ(verdict.outcome, c.outcome);
        EXPECT_EQ(verdict.message, QString::fromUtf8(c.message));
        EXPECT_EQ(verdict.availableCredit, c.available);
        EXPECT_EQ(verdict.frozenCredit, c.frozen);
    }
}

TEST(RechargeRulesTest, TextBetweenTakesTheFirstMarkersOnly) {
    const QString record = "enterpriseName:甲公司,frName:张三,regNo:110,";
    EXPECT_EQ(TextBetween(record, "frName:", ","), "张三");
    EXPECT_EQ(TextBetween(record, "enterpriseName:", ","), "甲公司");
    EXPECT_EQ(TextBetween(record, "address:", ","), "");     // no start
    EXPECT_EQ(TextBetween("regNo:110", "regNo:", ","), "");  // no end after it
    // The comma before b: is skipped because the end is looked for only after the start marker,
    // which gives c.
    EXPECT_EQ(TextBetween("a,b:c,", "b:", ","), "c");
    // The end marker is found right after the first colon, so the text between them is empty
    // rather than running on to the second colon.
    EXPECT_EQ(TextBetween("x::", ":", ":"), "");
}

TEST(RechargeRulesTest, TheNumberCheckAddressCannotBeChangedByWhatIsTyped) {
    const Endpoints endpoints{"http://s/", "http://f/", "http://o:9580/", "http://w/"};
    // The number is added onto the third endpoint's base. Spaces are dropped, and &, =, # and /
    // are percent-encoded, so typed text stays inside the mobilenum value and cannot add a
    // parameter or end the query.
    EXPECT_EQ(MobileNumberLookupUrl(endpoints, "138 0013 8000"),
              "http://o:9580/mobinfo.do?mobilenum=13800138000");
    EXPECT_EQ(MobileNumberLookupUrl(endpoints, "1380&x=1#/"),
              "http://o:9580/mobinfo.do?mobilenum=1380%26x%3D1%23%2F");
    // Non-ASCII input is percent-encoded byte by byte from its UTF-8 form.
    EXPECT_EQ(MobileNumberLookupUrl(endpoints, "一二"),
              "http://o:9580/mobinfo.do?mobilenum=%E4%B8%80%E4%BA%8C");
}

TEST(RechargeRulesTest, NumberCheckAnswersNeedExactlyThreeParts) {
    // The answer is split on |, with the region as the second part and the carrier as the third.
    // Fewer or more than three parts, including a plain message or empty text, give nothing.
    const auto info = ReadMobileNumberAnswer("13800138000|北京|移动");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->region, "北京");
    EXPECT_EQ(info->carrier, "移动");
    for (const char* answer : {"暂时不支持此类号码", "", "13800138000|北京", "a|b|c|d"}) {
        EXPECT_FALSE(ReadMobileNumberAnswer(QString::fromUtf8(answer))) << answer;
    }
}

}  // namespace
}  // namespace velmora
