// The paid verification queries: identity, mobile-number and bank-card checks against the
// registers, and enterprise registration records.
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "images/IdPhoto.h"
#include "rules/Money.h"
#include "rules/NewNumber.h"
#include "rules/PasswordHash.h"
#include "rules/QueryRegisters.h"
#include "rules/RechargeOrders.h"
#include "rules/TypedText.h"
#include "scripts/Answer.h"
#include "scripts/Scripts.h"
#include "site/IdCardPage.h"

namespace velmora::service {
namespace {

// Every check costs the same.
constexpr std::int64_t kQueryPriceFen = 200;

// The codes that go with "查询失败" (nothing is charged); the client shows them after its own
// text.
constexpr std::string_view kEmptyNameCode = "20101";        // no person name
constexpr std::string_view kBadIdShapeCode = "20102";       // not 15 digits, nor 17 and a digit/X
constexpr std::string_view kBadMobileCode = "20103";        // not 11 digits
constexpr std::string_view kBadBankCardCode = "20104";      // not 12 to 19 digits
constexpr std::string_view kEmptyEnterpriseCode = "20105";  // no enterprise name or number
constexpr std::string_view kNoSuchIdCode = "20106";         // an ID number never issued
constexpr std::string_view kNoSuchEnterpriseCode = "20107";

constexpr std::string_view kQueryFailedWord = "查询失败";
constexpr std::string_view kMatchWord = "一致";
constexpr std::string_view kMismatchWord = "不一致";
constexpr std::string_view kNoSuchIdWord = "无此身份证号码";
constexpr std::string_view kNoCreditText = "信用点账户余额不足";

// The characters (UTF-8 sequences) of a text.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        while (at + length < text.size() &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
            ++length;
        }
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

// The text with every character but the first `front` and the last `back` replaced by "*"; a
// text too short for that keeps at most its first half.
std::string Masked(std::string_view text, std::size_t front, std::size_t back) {
    const std::vector<std::string_view> characters = Characters(text);
    const std::size_t count = characters.size();
    if (count <= front + back) {
        back = 0;
        front = std::min(front, count / 2);
    }
    std::string masked;
    for (std::size_t i = 0; i < count; ++i) {
        masked += i < front || i >= count - back ? std::string(characters[i]) : std::string("*");
    }
    return masked;
}

// A query's inputs as read from its fields: trimmed, spaces taken out of numbers, a final "x"
// of an ID number as "X".
struct QueryInputs {
    std::string personName;
    std::string idNumber;
    std::string mobile;
    std::string bankCard;
    std::string enterpriseKey;
};

// What a query answers: the answer's fields, and whether it costs the price (the new available
// credit is then appended as the last field). A refusal is one field and is never charged.
struct Verdict {
    std::vector<std::string> fields;
    bool charged = false;
};

Verdict Free(std::vector<std::string> fields) {
    return {std::move(fields), false};
}

Verdict Charged(std::vector<std::string> fields) {
    return {std::move(fields), true};
}

Verdict QueryFailed(std::string_view code) {
    return Free({std::string(kQueryFailedWord), std::string(code)});
}

// "查询失败" with the code of the first fault of the person's name and ID number; none when both
// are well formed.
std::optional<Verdict> PersonFault(const QueryInputs& inputs) {
    if (inputs.personName.empty()) {
        return QueryFailed(kEmptyNameCode);
    }
    if (!HasIdNumberShape(inputs.idNumber)) {
        return QueryFailed(kBadIdShapeCode);
    }
    return std::nullopt;
}

// ---- the kinds ------------------------------------------------------------------------------

// Fields 5 the name, 6 the ID number.
QueryInputs ReadIdentity(const ScriptCall& call) {
    QueryInputs inputs;
    inputs.personName = Trimmed(call.field(5));
    inputs.idNumber = Trimmed(call.field(6));
    if (inputs.idNumber.size() == 18 && inputs.idNumber.back() == 'x') {
        inputs.idNumber.back() = 'X';
    }
    return inputs;
}

std::optional<Verdict> IdentityFault(const QueryInputs& inputs) {
    return PersonFault(inputs);
}

// A number that was never issued, and a pair the register does not hold, are answered free of
// charge: the client shows these results without taking the price from the balance it shows.
// A match costs the price and brings the registered photo.
Verdict CheckIdentity(const QueryInputs& inputs) {
    if (!IsIssuableIdNumber(inputs.idNumber)) {
        return Free({std::string(kNoSuchIdWord)});
    }
    if (!IsRegisteredIdentity(inputs.personName, inputs.idNumber)) {
        return Free({std::string(kMismatchWord)});
    }
    return Charged({std::string(kMatchWord), EscapedBase64(DrawIdPhoto(inputs.idNumber))});
}

// Fields 5 the name, 6 the ID number, 7 the mobile number.
QueryInputs ReadMobileIdentity(const ScriptCall& call) {
    QueryInputs inputs = ReadIdentity(call);
    inputs.mobile = WithoutSpaces(call.field(7));
    return inputs;
}

// For the three-element checks an ID number that was never issued is refused before anything is
// charged, as a malformed one is.
std::optional<Verdict> MobileFault(const QueryInputs& inputs) {
    if (std::optional<Verdict> fault = PersonFault(inputs)) {
        return fault;
    }
    if (inputs.mobile.size() != 11 || !AllDigits(inputs.mobile)) {
        return QueryFailed(kBadMobileCode);
    }
    if (!IsIssuableIdNumber(inputs.idNumber)) {
        return QueryFailed(kNoSuchIdCode);
    }
    return std::nullopt;
}

Verdict CheckMobile(const QueryInputs& inputs) {
    const bool match = IsRegisteredMobile(inputs.personName, inputs.idNumber, inputs.mobile);
    return Charged({std::string(match ? kMatchWord : kMismatchWord)});
}

// Fields 5 the holder's name, 6 the ID number, 7 the card number.
QueryInputs ReadBankIdentity(const ScriptCall& call) {
    QueryInputs inputs = ReadIdentity(call);
    inputs.bankCard = WithoutSpaces(call.field(7));
    return inputs;
}

std::optional<Verdict> BankFault(const QueryInputs& inputs) {
    if (std::optional<Verdict> fault = PersonFault(inputs)) {
        return fault;
    }
    if (inputs.bankCard.size() < 12 || inputs.bankCard.size() > 19 || !AllDigits(inputs.bankCard)) {
        return QueryFailed(kBadBankCardCode);
    }
    if (!IsIssuableIdNumber(inputs.idNumber)) {
        return QueryFailed(kNoSuchIdCode);
    }
    return std::nullopt;
}

Verdict CheckBankCard(const QueryInputs& inputs) {
    const bool match = IsRegisteredBankCard(inputs.personName, inputs.idNumber, inputs.bankCard);
    return Charged({std::string(match ? kMatchWord : kMismatchWord)});
}

// Field 5 the enterprise's name or licence number.
QueryInputs ReadEnterpriseKey(const ScriptCall& call) {
    QueryInputs inputs;
    inputs.enterpriseKey = Trimmed(call.field(5));
    return inputs;
}

std::optional<Verdict> EnterpriseFault(const QueryInputs& inputs) {
    if (inputs.enterpriseKey.empty()) {
        return QueryFailed(kEmptyEnterpriseCode);
    }
    return std::nullopt;
}

// An enterprise not on record is not charged.
Verdict CheckEnterprise(const QueryInputs& inputs) {
    const RegisteredEnterprise* enterprise = FindEnterprise(inputs.enterpriseKey);
    if (enterprise == nullptr) {
        return QueryFailed(kNoSuchEnterpriseCode);
    }
    return Charged({EnterpriseRecord(*enterprise)});
}

struct QueryKind {
    std::string_view kind;
    std::size_t fieldCount;
    QueryInputs (*read)(const ScriptCall&);
    std::optional<Verdict> (*fault)(const QueryInputs&);
    Verdict (*check)(const QueryInputs&);
};
constexpr QueryKind kQueryKinds[] = {
    {"身份证查询", 6, ReadIdentity, IdentityFault, CheckIdentity},
    {"手机号查询", 7, ReadMobileIdentity, MobileFault, CheckMobile},
    {"银行卡查询", 7, ReadBankIdentity, BankFault, CheckBankCard},
    {"企业工商查询", 5, ReadEnterpriseKey, EnterpriseFault, CheckEnterprise},
};

// The query as it is kept: the inputs masked, the result not at all.
QueryRecord RecordOf(const ScriptCall& call, const Account& account, const QueryInputs& inputs) {
    QueryRecord record;
    record.accountId = account.id;
    record.kind = call.field(4);
    record.personName = Masked(inputs.personName, 1, 0);
    record.idNumber = Masked(inputs.idNumber, 6, 4);
    if (!inputs.mobile.empty()) {
        record.detail = Masked(inputs.mobile, 3, 4);
    } else if (!inputs.bankCard.empty()) {
        record.detail = Masked(inputs.bankCard, 6, 4);
    } else {
        record.detail = Masked(inputs.enterpriseKey, 2, 2);
    }
    record.priceFen = kQueryPriceFen;
    record.at = call.now();
    return record;
}

}  // namespace

// bianminchaxun.php: user name, password, payment password, kind, then the kind's one to three
// inputs.
std::string SubmitQuery(ScriptCall& call) {
    const auto kind = std::find_if(std::begin(kQueryKinds), std::end(kQueryKinds),
                                   [&](const QueryKind& k) { return k.kind == call.field(4); });
    std::string refusal;
    const std::optional<Account> account = call.AuthenticatePayment(
        kind != std::end(kQueryKinds) ? std::optional<std::size_t>(kind->fieldCount) : std::nullopt,
        refusal);
    if (!account) {
        return refusal;
    }
    const QueryInputs inputs = kind->read(call);
    if (const std::optional<Verdict> fault = kind->fault(inputs)) {
        return JoinAnswer(fault->fields);
    }
    // Every answer from here on is a check the account pays for when it is charged; one that
    // could not pay is refused whatever its answer would have been.
    if (account->creditFen < kQueryPriceFen) {
        return std::string(kNoCreditText);
    }
    Verdict verdict = kind->check(inputs);
    if (!verdict.charged) {
        return JoinAnswer(verdict.fields);
    }
    QueryRecord record = RecordOf(call, *account, inputs);
    const auto attempt = [&](const std::string& number) -> std::optional<std::string> {
        record.number = number;
        std::int64_t availableFen = 0;
        switch (call.store().ChargeQuery(record, availableFen)) {
            case Store::Charge::Charged:
                verdict.fields.push_back(FormatFen(availableFen));
                return JoinAnswer(verdict.fields);
            case Store::Charge::InsufficientCredit:
                return std::string(kNoCreditText);
            case Store::Charge::NumberTaken:
                break;
        }
        return std::nullopt;
    };
    return WithNewNumber(record.at, "query", attempt);
}

}  // namespace velmora::service
