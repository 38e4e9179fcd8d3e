// Service levels: checking a cash voucher, opening the professional level, upgrading to an
// enterprise level. Every purchase is paid from the account's funds in one transaction.
#include <algorithm>
#include <stdexcept>

#include "rules/NewNumber.h"
#include "rules/PasswordHash.h"
#include "rules/RechargeOrders.h"
#include "rules/ServiceLevels.h"
#include "scripts/Answer.h"
#include "scripts/Scripts.h"

namespace velmora::service {
namespace {

constexpr std::string_view kNoVoucher = "wu";
constexpr std::string_view kOpenWord = "kt";
constexpr std::string_view kUpgradeWord = "升级";
constexpr std::string_view kVoucherAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

constexpr std::string_view kNoOpeningNeeded = "当前级别无需开通";
constexpr std::string_view kInvalidVoucher = "现金抵用卷无效或已被使用";
constexpr std::string_view kInsufficientFunds = "账户余额不足";
constexpr std::string_view kUnknownTarget = "升级级别有误";
constexpr std::string_view kOpenFirst = "当前级别不能升级,请先开通个人专业版";
constexpr std::string_view kNotHigher = "只能升级到高于当前级别的版本";
constexpr std::string_view kLevelChanged = "账户级别已变更,请重新登录后再试";

// A voucher code as typed: blanks around it dropped, letters read in upper case.
std::string VoucherCode(std::string_view typed) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!typed.empty() && blank(typed.front())) {
        typed.remove_prefix(1);
    }
    while (!typed.empty() && blank(typed.back())) {
        typed.remove_suffix(1);
    }
    std::string code(typed);
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return code;
}

bool IsUnusedVoucher(ScriptCall& call, const std::string& code) {
    const std::optional<Voucher> voucher = call.store().FindVoucher(code);
    return voucher && voucher->usedBy == 0;
}

// Buys the level, drawing a new number (and new voucher codes) while one is taken, a few times
// at most: a store that refuses every number is a failure, not a reason to try for ever.
Store::LevelPurchase Buy(ScriptCall& call, LevelChange change, bool giveVouchers) {
    const auto attempt = [&](const std::string& number) -> std::optional<Store::LevelPurchase> {
        change.number = number;
        std::vector<Voucher> vouchers;
        if (giveVouchers) {
            // The account's first task: two cash vouchers for every level above the basic one.
            for (int i = 0; i < 2; ++i) {
                Voucher voucher;
                voucher.code = "VM" + RandomText(8, kVoucherAlphabet);
                voucher.ownerId = change.accountId;
                voucher.valueFen = VoucherValueFen;
                vouchers.push_back(voucher);
            }
        }
        std::int64_t funds = 0;
        const Store::LevelPurchase result = call.store().BuyLevel(change, vouchers, funds);
        if (result == Store::LevelPurchase::NumberTaken) {
            return std::nullopt;
        }
        return result;
    };
    return WithNewNumber(change.at, "level change", attempt);
}

}  // namespace

// yanzhengdyj.php: user name, password, voucher code. Checking a voucher does not use it.
std::string CheckVoucher(ScriptCall& call) {
    if (!call.Authenticate()) {
        return std::string(LoginFailedWord);
    }
    return IsUnusedVoucher(call, VoucherCode(call.field(3))) ? std::string(SuccessWord) : "失败";
}

// kaitong.php: user name, password, voucher code or "wu", "kt". Opens the professional level
// for its fee, less a voucher's value with one.
std::string OpenLevel(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(LoginFailedWord);
    }
    if (call.field(4) != kOpenWord) {
        return std::string(UnknownKindWord);
    }
    if (account->level != BasicLevel) {
        return std::string(kNoOpeningNeeded);
    }
    LevelChange change;
    change.accountId = account->id;
    change.kind = LevelOpening;
    change.fromLevel = BasicLevel;
    change.toLevel = ProfessionalLevel;
    change.priceFen = *LevelFeeFen(ProfessionalLevel);
    change.at = call.now();
    if (call.field(3) != kNoVoucher) {
        change.voucherCode = VoucherCode(call.field(3));
        if (!IsUnusedVoucher(call, change.voucherCode)) {
            return std::string(kInvalidVoucher);
        }
        change.priceFen -= VoucherValueFen;
    }
    if (account->fundsFen < change.priceFen) {
        return std::string(kInsufficientFunds);
    }
    // The checks above are repeated inside the purchase, which is what counts when requests
    // meet: the level, the voucher and the funds may have changed since they were read.
    switch (Buy(call, change, true)) {
        case Store::LevelPurchase::Bought:
            return std::string(SuccessWord);
        case Store::LevelPurchase::LevelChanged:
            return std::string(kNoOpeningNeeded);
        case Store::LevelPurchase::InvalidVoucher:
            return std::string(kInvalidVoucher);
        case Store::LevelPurchase::InsufficientFunds:
        case Store::LevelPurchase::NumberTaken:
            break;
    }
    return std::string(kInsufficientFunds);
}

// shengji.php: user name, password, "升级", target level. An upgrade costs the difference of the
// two levels' fees.
std::string UpgradeLevel(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(LoginFailedWord);
    }
    if (call.field(3) != kUpgradeWord) {
        return std::string(UnknownKindWord);
    }
    const std::string& target = call.field(4);
    if (target != EnterpriseStandardLevel && target != EnterpriseCustomLevel &&
        target != EnterpriseFlagshipLevel) {
        return std::string(kUnknownTarget);
    }
    const std::optional<std::int64_t> currentFee = LevelFeeFen(account->level);
    if (!currentFee) {
        return std::string(kOpenFirst);
    }
    if (*LevelRank(target) <= *LevelRank(account->level)) {
        return std::string(kNotHigher);
    }
    LevelChange change;
    change.accountId = account->id;
    change.kind = LevelUpgrade;
    change.fromLevel = account->level;
    change.toLevel = target;
    change.priceFen = *LevelFeeFen(target) - *currentFee;
    change.at = call.now();
    if (account->fundsFen < change.priceFen) {
        return std::string(kInsufficientFunds);
    }
    switch (Buy(call, change, false)) {
        case Store::LevelPurchase::Bought:
            return std::string(SuccessWord);
        case Store::LevelPurchase::LevelChanged:
            // Another upgrade came first: its price was for the level this one started from.
            return std::string(kLevelChanged);
        case Store::LevelPurchase::InvalidVoucher:
        case Store::LevelPurchase::InsufficientFunds:
        case Store::LevelPurchase::NumberTaken:
            break;
    }
    return std::string(kInsufficientFunds);
}

}  // namespace velmora::service
