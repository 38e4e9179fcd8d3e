// Price queries and recharge orders.
#include <algorithm>
#include <stdexcept>

#include "rules/AccountRules.h"
#include "rules/MobileNumberInfo.h"
#include "rules/Money.h"
#include "rules/NewNumber.h"
#include "rules/PasswordHash.h"
#include "rules/PriceList.h"
#include "rules/RechargeOrders.h"
#include "rules/TypedText.h"
#include "scripts/Answer.h"
#include "scripts/Scripts.h"

namespace velmora::service {
namespace {

// The codes that go with a refusal ("错误#<>#10111"). The client shows them after its own text.
constexpr std::string_view kNotMobileCode = "10110";    // not a mobile number of a known carrier
constexpr std::string_view kNotSoldCode = "10111";      // no such product, face value or seller
constexpr std::string_view kNoStockCode = "10112";      // sold, but out of stock for now
constexpr std::string_view kBadQuantityCode = "10113";  // not a whole number from 1 to 9999

constexpr std::string_view kErrorWord = "错误";
constexpr std::string_view kNoFaceValueWord = "无面值";
constexpr std::string_view kNoStockWord = "无库存";

// Order refusals the client shows as they are.
constexpr std::string_view kBadMobileText = "手机号码有误";
constexpr std::string_view kCarrierMismatchText = "运营商与号码不符";
constexpr std::string_view kBadFuelCardText = "加油卡卡号有误";
constexpr std::string_view kBadHolderMobileText = "持卡人手机号有误";
constexpr std::string_view kBadQqText = "QQ号码有误";
constexpr std::string_view kBadQuantityText = "充值数量有误";
constexpr std::string_view kBadFixedLineText = "固话号码有误";
constexpr std::string_view kBadLineKindText = "充值类型有误";
constexpr std::string_view kPriceChangedText = "价格有误,请重新查询价格";
constexpr std::string_view kNoCreditText = "信用点账户余额不足";

constexpr int kMaxQuantity = 9999;
// The fuel card numbers each company issues.
struct FuelCardRule {
    std::string_view company;
    std::size_t length;
    std::string_view prefix;
};
constexpr FuelCardRule kFuelCardRules[] = {{"中国石油", 16, "9"}, {"中国石化", 19, "100011"}};

// A whole number from 1 to 9999.
std::optional<std::int64_t> ReadQuantity(std::string_view text) {
    if (!AllDigits(text) || text.size() > 4) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= kMaxQuantity ? std::optional<std::int64_t>(value) : std::nullopt;
}

// 5 to 11 digits, the first not 0.
bool IsQqNumber(std::string_view text) {
    return AllDigits(text) && text.size() >= 5 && text.size() <= 11 && text.front() != '0';
}

// An area code of 3 or 4 digits starting with 0, then 7 or 8 digits, with or without a hyphen
// between them ("021-88888888", "02188888888").
bool IsFixedLineNumber(std::string_view text) {
    const std::size_t hyphen = text.find('-');
    if (hyphen == std::string_view::npos) {
        return AllDigits(text) && text.front() == '0' && text.size() >= 10 && text.size() <= 12;
    }
    const std::string_view area = text.substr(0, hyphen);
    const std::string_view local = text.substr(hyphen + 1);
    return AllDigits(area) && area.front() == '0' && area.size() >= 3 && area.size() <= 4 &&
           AllDigits(local) && local.size() >= 7 && local.size() <= 8;
}

bool IsFuelCard(std::string_view company, std::string_view card) {
    const auto rule = std::find_if(std::begin(kFuelCardRules), std::end(kFuelCardRules),
                                   [&](const FuelCardRule& r) { return r.company == company; });
    return rule != std::end(kFuelCardRules) && card.size() == rule->length && AllDigits(card) &&
           card.starts_with(rule->prefix);
}

// ---- chaxunjinhuojia.php --------------------------------------------------------------------

// "成功" and the price of `units` of a product in stock; otherwise `refusal` and the code of why.
std::string PriceAnswer(const Product* product, std::int64_t units, std::string_view refusal) {
    if (product == nullptr) {
        return JoinAnswer({std::string(refusal), std::string(kNotSoldCode)});
    }
    if (!product->inStock) {
        return JoinAnswer({std::string(refusal), std::string(kNoStockCode)});
    }
    return JoinAnswer({std::string(SuccessWord), FormatFen(product->priceFen * units)});
}

// Field 4 the mobile number as typed, field 5 the face value in yuan.
std::string PhonePrice(const ScriptCall& call) {
    const std::optional<std::string_view> carrier = MobileCarrier(WithoutSpaces(call.field(4)));
    if (!carrier) {
        return JoinAnswer({std::string(kErrorWord), std::string(kNotMobileCode)});
    }
    return PriceAnswer(FindProduct(ProductLine::Phone, *carrier, call.field(5)), 1, kErrorWord);
}

// Field 4 the carrier, field 5 the data size.
std::string DataPrice(const ScriptCall& call) {
    return PriceAnswer(FindProduct(ProductLine::Data, call.field(4), call.field(5)), 1,
                       kNoFaceValueWord);
}

// Field 4 the product code, field 5 the quantity (coins or months).
std::string TencentPrice(const ScriptCall& call) {
    const std::optional<std::int64_t> quantity = ReadQuantity(call.field(5));
    if (!quantity) {
        return JoinAnswer({std::string(kNoStockWord), std::string(kBadQuantityCode)});
    }
    return PriceAnswer(FindProduct(ProductLine::Tencent, call.field(4), ""), *quantity,
                       kNoStockWord);
}

// Field 4 the company, field 5 the face value.
std::string FuelPrice(const ScriptCall& call) {
    return PriceAnswer(FindProduct(ProductLine::Fuel, call.field(4), call.field(5)), 1,
                       kNoFaceValueWord);
}

// Field 4 the carrier, field 5 the face value, field 6 the line's number. The price does not
// depend on the number (the order checks it); the refusal is the bare word.
std::string FixedLinePrice(const ScriptCall& call) {
    const Product* product = FindProduct(ProductLine::FixedLine, call.field(4), call.field(5));
    if (product == nullptr || !product->inStock) {
        return std::string(kNoStockWord);
    }
    return PriceAnswer(product, 1, kNoStockWord);
}

struct PriceQuery {
    std::string_view kind;
    std::size_t fieldCount;
    std::string (*answer)(const ScriptCall&);
};
constexpr PriceQuery kPriceQueries[] = {
    {"话费", 5, PhonePrice},  {"流量", 5, DataPrice},      {"腾讯系列", 5, TencentPrice},
    {"加油卡", 5, FuelPrice}, {"固话", 6, FixedLinePrice},
};

}  // namespace

// chaxunjinhuojia.php: user name, password, kind, then the kind's two or three fields.
std::string QueryPrice(ScriptCall& call) {
    const auto query = std::find_if(std::begin(kPriceQueries), std::end(kPriceQueries),
                                    [&](const PriceQuery& q) { return q.kind == call.field(3); });
    const bool known = query != std::end(kPriceQueries);
    if (known && call.fieldCount() != query->fieldCount) {
        return std::string(MalformedRequestWord);
    }
    if (!call.Authenticate()) {
        return std::string(LoginFailedWord);
    }
    if (!known) {
        return std::string(UnknownKindWord);
    }
    return query->answer(call);
}

namespace {

// ---- chongzhijiekou.php ---------------------------------------------------------------------

// An order's fields read against the price list: the product, how many units and the target as
// stored; or the answer refusing the order.
struct OrderCheck {
    const Product* product = nullptr;
    std::int64_t units = 1;
    std::string target;
    std::string refusal;
};

OrderCheck Refuse(std::string_view text) {
    OrderCheck check;
    check.refusal = text;
    return check;
}

OrderCheck Refuse(std::string_view word, std::string_view code) {
    return Refuse(JoinAnswer({std::string(word), std::string(code)}));
}

OrderCheck Checked(const Product* product, std::string target, std::int64_t units = 1) {
    if (product == nullptr) {
        return Refuse(kErrorWord, kNotSoldCode);
    }
    if (!product->inStock) {
        return Refuse(kErrorWord, kNoStockCode);
    }
    OrderCheck check;
    check.product = product;
    check.units = units;
    check.target = std::move(target);
    return check;
}

// Field 5 the mobile number, field 6 the face value.
OrderCheck CheckPhoneOrder(const ScriptCall& call) {
    std::string number = WithoutSpaces(call.field(5));
    const std::optional<std::string_view> carrier = MobileCarrier(number);
    if (!carrier) {
        return Refuse(kBadMobileText);
    }
    return Checked(FindProduct(ProductLine::Phone, *carrier, call.field(6)), std::move(number));
}

// Field 5 the mobile number, 6 the data size, 8 the carrier (which must be the number's).
OrderCheck CheckDataOrder(const ScriptCall& call) {
    std::string number = WithoutSpaces(call.field(5));
    const std::optional<std::string_view> carrier = MobileCarrier(number);
    if (!carrier) {
        return Refuse(kBadMobileText);
    }
    if (*carrier != call.field(8)) {
        return Refuse(kCarrierMismatchText);
    }
    return Checked(FindProduct(ProductLine::Data, *carrier, call.field(6)), std::move(number));
}

// Field 5 the card number, 6 the face value, 8 the company, 9 the card holder's mobile.
OrderCheck CheckFuelOrder(const ScriptCall& call) {
    const Product* product = FindProduct(ProductLine::Fuel, call.field(8), call.field(6));
    if (product == nullptr) {
        return Refuse(kErrorWord, kNotSoldCode);
    }
    if (!IsFuelCard(call.field(8), call.field(5))) {
        return Refuse(kBadFuelCardText);
    }
    if (!IsMobileNumber(call.field(9))) {
        return Refuse(kBadHolderMobileText);
    }
    return Checked(product, call.field(5));
}

// Field 5 the QQ number, 6 the quantity, 8 the product name, 9 the product code.
OrderCheck CheckTencentOrder(const ScriptCall& call) {
    const Product* product = FindProduct(ProductLine::Tencent, call.field(9), "");
    if (product == nullptr || product->name != call.field(8)) {
        return Refuse(kErrorWord, kNotSoldCode);
    }
    const std::optional<std::int64_t> quantity = ReadQuantity(call.field(6));
    if (!quantity) {
        return Refuse(kBadQuantityText);
    }
    if (!IsQqNumber(call.field(5))) {
        return Refuse(kBadQqText);
    }
    return Checked(product, call.field(5), *quantity);
}

// Field 5 the line's number, 6 the face value, 8 the carrier, 9 the line kind.
OrderCheck CheckFixedLineOrder(const ScriptCall& call) {
    if (call.field(9) != "固话" && call.field(9) != "宽带") {
        return Refuse(kBadLineKindText);
    }
    if (!IsFixedLineNumber(call.field(5))) {
        return Refuse(kBadFixedLineText);
    }
    return Checked(FindProduct(ProductLine::FixedLine, call.field(8), call.field(6)),
                   call.field(5));
}

struct OrderKind {
    std::string_view kind;
    std::size_t fieldCount;
    OrderCheck (*check)(const ScriptCall&);
};
constexpr OrderKind kOrderKinds[] = {
    {"话费充值", 7, CheckPhoneOrder},     {"流量充值", 8, CheckDataOrder},
    {"油卡充值", 9, CheckFuelOrder},      {"腾讯充值", 9, CheckTencentOrder},
    {"固话充值", 9, CheckFixedLineOrder},
};

std::string OptionalField(const ScriptCall& call, std::size_t number) {
    return call.fieldCount() >= number ? call.field(number) : std::string();
}

}  // namespace

// chongzhijiekou.php: user name, password, payment password, kind, target, face value, price,
// then the option and the extra field as the kind has them.
std::string PlaceOrder(ScriptCall& call) {
    const auto kind = std::find_if(std::begin(kOrderKinds), std::end(kOrderKinds),
                                   [&](const OrderKind& k) { return k.kind == call.field(4); });
    std::string refusal;
    const std::optional<Account> account = call.AuthenticatePayment(
        kind != std::end(kOrderKinds) ? std::optional<std::size_t>(kind->fieldCount) : std::nullopt,
        refusal);
    if (!account) {
        return refusal;
    }
    const OrderCheck check = kind->check(call);
    if (!check.refusal.empty()) {
        return check.refusal;
    }
    const std::int64_t price = check.product->priceFen * check.units;
    // The price the account was shown must still be the price: a changed or altered one is
    // never charged.
    if (ParseYuan(call.field(7)) != price) {
        return std::string(kPriceChangedText);
    }

    Order order;
    order.accountId = account->id;
    order.kind = call.field(4);
    order.target = check.target;
    order.faceValue = call.field(6);
    order.priceFen = price;
    order.option = OptionalField(call, 8);
    order.extra = OptionalField(call, 9);
    order.submittedAt = call.now();
    order.dueAt = order.submittedAt + call.context().orderCompletionSeconds;
    const auto attempt = [&](const std::string& number) -> std::optional<std::string> {
        order.number = number;
        CreditBalances balances;
        switch (call.store().PlaceOrder(order, balances)) {
            case Store::Placement::Placed:
                return JoinAnswer({std::string(SuccessWord), FormatFen(balances.availableFen),
                                   FormatFen(balances.frozenFen)});
            case Store::Placement::InsufficientCredit:
                return std::string(kNoCreditText);
            case Store::Placement::NumberTaken:
                break;
        }
        return std::nullopt;
    };
    return WithNewNumber(order.submittedAt, "order", attempt);
}

}  // namespace velmora::service
