// The account's funds: top-ups, the withdrawal card, withdrawals, and transfers between the funds
// and the credit points.
#include <algorithm>
#include <stdexcept>

#include "rules/BankCards.h"
#include "rules/Money.h"
#include "rules/NewNumber.h"
#include "rules/PasswordHash.h"
#include "rules/RechargeOrders.h"
#include "rules/TypedText.h"
#include "rules/Withdrawals.h"
#include "scripts/Answer.h"
#include "scripts/Scripts.h"
#include "site/TopUpPage.h"

namespace velmora::service {
namespace {

// The card lookup's one word for a failure of its own (a wrong login included).
constexpr std::string_view kLookupFailedWord = "失败";

// Top-ups.
constexpr std::string_view kMaintenanceWord = "维护";
constexpr std::string_view kQuickPayChannel = "kuaijie";
constexpr std::string_view kCreditCardChannel = "xinyongka";
// The wallet channels answer with the payment link alone; the quick-pay channel with "成功" and
// the link; the credit-card channel is not open.
constexpr std::string_view kTopUpChannels[] = {"kuaijie", "qq", "zhifubao", "weixin", "xinyongka"};
constexpr std::string_view kCreditCardClosedText = "信用卡支付暂未开通";
constexpr std::string_view kBadTopUpAmountText = "充值金额有误";
constexpr std::string_view kTopUpTooLargeText = "单笔充值金额不能大于50000元";
constexpr std::int64_t kMaxTopUpFen = 5000000;

// Card lookup and binding.
constexpr std::string_view kNotACardWord = "不是正确的的银行卡号";  // sic: the client's word
constexpr std::string_view kCreditCardWord = "信用卡";
constexpr std::string_view kNoRecordWord = "暂无记录";
constexpr std::string_view kBadCardText = "银行卡号不正确,请确认后重新输入";
constexpr std::string_view kCreditCardRefusedText =
    "不能绑定信用卡等特殊卡种为提现银行卡,请使用普通储蓄卡";
constexpr std::string_view kNoBankText = "请选择开户银行";
constexpr std::string_view kNoRemarkText = "请填写银行卡备注";
constexpr std::string_view kBankTooLongText = "开户银行名称不能超过20个字";
constexpr std::string_view kRemarkTooLongText = "银行卡备注不能超过30个字";
constexpr std::string_view kBankCharacterText = "开户银行名称含有不能使用的字符";
constexpr std::string_view kRemarkCharacterText = "银行卡备注含有不能使用的字符";
constexpr std::size_t kMaxBankCharacters = 20;
constexpr std::size_t kMaxRemarkCharacters = 30;

// Withdrawals; the refusals are worded as the client's own checks.
constexpr std::string_view kNoCardText = "您尚未绑定提现银行卡,请先进行银行卡绑定";
constexpr std::string_view kBadWithdrawalAmountText = "提现金额填写有误";
constexpr std::string_view kWithdrawalTooSmallText = "提现金额不能小于100元";
constexpr std::string_view kWithdrawalTooLargeText = "单次提现金额不能大于3万元";
constexpr std::string_view kWithdrawalPendingText =
    "为了您的账户资金安全,一个账户同时只能进行一笔资金提现,"
    "请等待您账户中上一提现订单处理完成后再次提交";
constexpr std::string_view kWithdrawalAboveFundsText = "提现金额不能大于账户资金";
constexpr std::int64_t kMinWithdrawalFen = 10000;
constexpr std::int64_t kMaxWithdrawalFen = 3000000;

// Transfers.
constexpr std::string_view kBadTransferInAmountText = "转入金额有误";
constexpr std::string_view kTransferInTooSmallText = "单次转入资金需在50元以上";
constexpr std::string_view kTransferInAboveFundsText = "转入的资金不能大于账户可用资金";
constexpr std::string_view kBadTransferOutAmountText = "转出金额有误";
constexpr std::string_view kTransferOutAboveCreditText = "转出的信用点不能大于账户可用信用点";
constexpr std::int64_t kMinTransferInFen = 5000;

// An amount as typed: a positive number of yuan with at most two decimals, in fen.
std::optional<std::int64_t> PositiveFen(std::string_view text) {
    const std::optional<std::int64_t> fen = ParseYuan(text);
    return fen && *fen > 0 ? fen : std::nullopt;
}

// The bank name and remark go back in every login answer. GBK writes "€" as the single byte
// 0x80, which clients that take every byte from 0x80 up for the first of two join with the byte
// after it: at the end of a field that is the separator, and every field after it would shift.
// The request parser refuses it before a separator; text that ends in it once trimmed, or holds
// it anywhere, is refused here.
bool HoldsEuroSign(std::string_view text) {
    return text.find("€") != std::string_view::npos;
}

// How many characters (not bytes) a UTF-8 text holds.
std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// ---- jiakuan.php ----------------------------------------------------------------------------

}  // namespace

// jiakuan.php: user name, password, channel, amount, "1".
std::string RequestTopUp(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(LoginFailedWord);
    }
    const std::string& channel = call.field(3);
    if (std::find(std::begin(kTopUpChannels), std::end(kTopUpChannels), channel) ==
            std::end(kTopUpChannels) ||
        call.field(5) != "1") {
        return std::string(UnknownKindWord);
    }
    if (call.context().maintenanceChannels.contains(channel)) {
        return std::string(kMaintenanceWord);
    }
    if (channel == kCreditCardChannel) {
        return std::string(kCreditCardClosedText);
    }
    const std::optional<std::int64_t> amount = PositiveFen(call.field(4));
    if (!amount) {
        return std::string(kBadTopUpAmountText);
    }
    if (*amount > kMaxTopUpFen) {
        return std::string(kTopUpTooLargeText);
    }

    // The token makes the payment page's address unguessable; only its hash is kept.
    const std::string token = RandomToken();
    TopUp topUp;
    topUp.accountId = account->id;
    topUp.channel = channel;
    topUp.amountFen = *amount;
    topUp.tokenHash = Sha256Hex(token);
    topUp.createdAt = call.now();
    const auto attempt = [&](const std::string& number) -> std::optional<std::string> {
        topUp.number = number;
        if (!call.store().CreateTopUp(topUp)) {
            return std::nullopt;
        }
        const std::string link = TopUpLink(call.context().outsideBaseUrl, topUp.number, token);
        return channel == kQuickPayChannel ? JoinAnswer({std::string(SuccessWord), link}) : link;
    };
    return WithNewNumber(topUp.createdAt, "top-up", attempt);
}

namespace {

// ---- chaxunkaxinxi.php ----------------------------------------------------------------------

}  // namespace

// chaxunkaxinxi.php: user name, password, card number.
std::string LookUpCard(ScriptCall& call) {
    if (!call.Authenticate()) {
        return std::string(kLookupFailedWord);
    }
    const std::string number = WithoutSpaces(call.field(3));
    if (!IsBankCardNumber(number)) {
        return std::string(kNotACardWord);
    }
    const CardIssuer* issuer = FindCardIssuer(number);
    if (issuer == nullptr) {
        return std::string(kNoRecordWord);
    }
    if (issuer->kind == CardKind::Credit) {
        return std::string(kCreditCardWord);
    }
    return JoinAnswer(
        {std::string(SuccessWord), std::string(issuer->bank), std::string(issuer->info)});
}

namespace {

// ---- bdyhk.php ------------------------------------------------------------------------------

}  // namespace

// bdyhk.php: user name, password, card number, bank name, remark. A card whose prefix the
// service does not know is bound as typed: the client lets the user name its bank by hand.
std::string BindCard(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(LoginFailedWord);
    }
    const std::string number = WithoutSpaces(call.field(3));
    const std::string bank = Trimmed(call.field(4));
    const std::string remark = Trimmed(call.field(5));
    if (!IsBankCardNumber(number)) {
        return std::string(kBadCardText);
    }
    const CardIssuer* issuer = FindCardIssuer(number);
    if (issuer != nullptr && issuer->kind == CardKind::Credit) {
        return std::string(kCreditCardRefusedText);
    }
    if (bank.empty()) {
        return std::string(kNoBankText);
    }
    if (remark.empty()) {
        return std::string(kNoRemarkText);
    }
    if (HoldsEuroSign(bank)) {
        return std::string(kBankCharacterText);
    }
    if (HoldsEuroSign(remark)) {
        return std::string(kRemarkCharacterText);
    }
    if (CharacterCount(bank) > kMaxBankCharacters) {
        return std::string(kBankTooLongText);
    }
    if (CharacterCount(remark) > kMaxRemarkCharacters) {
        return std::string(kRemarkTooLongText);
    }
    call.store().BindCard(account->id, number, bank, remark);
    return std::string(SuccessWord);
}

namespace {

// ---- tixian.php -----------------------------------------------------------------------------

}  // namespace

// tixian.php: user name, password, payment password, amount.
std::string Withdraw(ScriptCall& call) {
    std::string refusal;
    const std::optional<Account> account = call.AuthenticatePayment(std::size_t{4}, refusal);
    if (!account) {
        return refusal;
    }
    if (account->cardNumber.empty()) {
        return std::string(kNoCardText);
    }
    const std::optional<std::int64_t> amount = PositiveFen(call.field(4));
    if (!amount) {
        return std::string(kBadWithdrawalAmountText);
    }
    if (*amount < kMinWithdrawalFen) {
        return std::string(kWithdrawalTooSmallText);
    }
    if (*amount > kMaxWithdrawalFen) {
        return std::string(kWithdrawalTooLargeText);
    }
    if (account->withdrawingFen != 0) {
        return std::string(kWithdrawalPendingText);
    }
    if (*amount > account->fundsFen) {
        return std::string(kWithdrawalAboveFundsText);
    }

    Withdrawal withdrawal;
    withdrawal.accountId = account->id;
    withdrawal.amountFen = *amount;
    withdrawal.requestedAt = call.now();
    const WithdrawalArrival arrival = NextWorkingDayArrival(withdrawal.requestedAt);
    withdrawal.arrival = arrival.text;
    withdrawal.dueAt = arrival.at;
    const auto attempt = [&](const std::string& number) -> std::optional<std::string> {
        withdrawal.number = number;
        FundBalances balances;
        // The store checks again what may have changed since the account was read.
        switch (call.store().PlaceWithdrawal(withdrawal, balances)) {
            case Store::WithdrawalPlacement::Placed:
                return JoinAnswer({std::string(SuccessWord), FormatFen(balances.fundsFen),
                                   FormatFen(balances.withdrawingFen), withdrawal.arrival});
            case Store::WithdrawalPlacement::NoCard:
                return std::string(kNoCardText);
            case Store::WithdrawalPlacement::Pending:
                return std::string(kWithdrawalPendingText);
            case Store::WithdrawalPlacement::InsufficientFunds:
                return std::string(kWithdrawalAboveFundsText);
            case Store::WithdrawalPlacement::NumberTaken:
                break;
        }
        return std::nullopt;
    };
    return WithNewNumber(withdrawal.requestedAt, "withdrawal", attempt);
}

namespace {

// ---- zhuanru.php, zhuanchu.php --------------------------------------------------------------

struct TransferRules {
    std::string_view kind;
    std::int64_t minimumFen;
    std::string_view badAmountText;
    std::string_view tooSmallText;
    std::string_view aboveBalanceText;
};
constexpr TransferRules kTransferIn = {TransferToCredit, kMinTransferInFen,
                                       kBadTransferInAmountText, kTransferInTooSmallText,
                                       kTransferInAboveFundsText};
// Credit points go back to the funds in any amount.
constexpr TransferRules kTransferOut = {TransferToFunds, 0, kBadTransferOutAmountText, "",
                                        kTransferOutAboveCreditText};

// User name, password, amount: "成功", the new funds and the new available credit.
std::string MoveFunds(ScriptCall& call, const TransferRules& rules) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(LoginFailedWord);
    }
    const std::optional<std::int64_t> amount = PositiveFen(call.field(3));
    if (!amount) {
        return std::string(rules.badAmountText);
    }
    if (*amount < rules.minimumFen) {
        return std::string(rules.tooSmallText);
    }
    const std::int64_t source =
        rules.kind == TransferToCredit ? account->fundsFen : account->creditFen;
    if (*amount > source) {
        return std::string(rules.aboveBalanceText);
    }

    Transfer transfer;
    transfer.accountId = account->id;
    transfer.kind = rules.kind;
    transfer.amountFen = *amount;
    transfer.at = call.now();
    const auto attempt = [&](const std::string& number) -> std::optional<std::string> {
        transfer.number = number;
        std::int64_t funds = 0;
        std::int64_t credit = 0;
        switch (call.store().MoveFunds(transfer, funds, credit)) {
            case Store::TransferResult::Moved:
                return JoinAnswer({std::string(SuccessWord), FormatFen(funds), FormatFen(credit)});
            case Store::TransferResult::Insufficient:
                return std::string(rules.aboveBalanceText);
            case Store::TransferResult::NumberTaken:
                break;
        }
        return std::nullopt;
    };
    return WithNewNumber(transfer.at, "transfer", attempt);
}

}  // namespace

std::string TransferIn(ScriptCall& call) {
    return MoveFunds(call, kTransferIn);
}

std::string TransferOut(ScriptCall& call) {
    return MoveFunds(call, kTransferOut);
}

}  // namespace velmora::service
