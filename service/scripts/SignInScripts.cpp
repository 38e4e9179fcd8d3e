// Daily sign-in, the choice between manual and automatic sign-in, and the sign-in history.
#include <algorithm>

#include "rules/DailySignIn.h"
#include "rules/Money.h"
#include "rules/ServiceLevels.h"
#include "scripts/Answer.h"
#include "scripts/Scripts.h"

namespace velmora::service {
namespace {

constexpr std::size_t kTerminalMaxBytes = 16;
// The sign-in history answers the newest few.
constexpr std::size_t kHistoryRecords = 7;
constexpr std::string_view kNoSignInDayWord = "无";
constexpr std::string_view kNoHistoryWord = "无记录";
// Inside the history's last answer field: the parts of a record, and the records.
constexpr std::string_view kPartSeparator = "#";
constexpr std::string_view kRecordSeparator = "*&*";

// The terminal a sign-in is kept with: the client's word when it is plain (letters and digits,
// "PC"), "PC" otherwise. Records list it back inside their fields.
std::string PlainTerminal(const std::string& terminal) {
    const bool plain =
        !terminal.empty() && terminal.size() <= kTerminalMaxBytes &&
        std::all_of(terminal.begin(), terminal.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    return plain ? terminal : "PC";
}

// A part of a history record keeps none of "#", "*", "&", "<", ">" and no control character, so
// that no part can make a part or record separator, nor "#<>#" with the parts around it (a
// terminal kept before PlainTerminal, or a demo row, may hold any text).
std::string HistoryPart(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (std::string_view("#*&<>").find(c) == std::string_view::npos &&
            static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            plain += c;
        }
    }
    return plain;
}

}  // namespace

// qiandao.php: user name, password, terminal ("PC"). Answer: a success word, the new credit,
// the amount received, the account it went to, and the time.
std::string SignIn(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(WrongCredentialsWord);
    }
    if (!SignInAllowed(account->level)) {
        return "当前级别不能签到";
    }
    ServiceContext& context = call.context();
    const std::int64_t at = call.now();
    const std::optional<std::int64_t> credit =
        ClaimDailySignIn(context, *account, ManualSignIn, PlainTerminal(call.field(3)));
    if (!credit) {
        return "今日已签到,请勿重复签到";
    }
    return JoinAnswer({"签到成功", FormatFen(*credit), FormatFen(DailySignInFen(account->level)),
                       "信用账户", Clock::DateTime(at)});
}

// moshi.php: user name, password, "1" automatic or "0" manual. Success is two fields.
std::string SetSignInMode(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(WrongCredentialsWord);
    }
    const std::string& mode = call.field(3);
    if (mode != "0" && mode != "1") {
        return "参数错误";
    }
    if (mode == "1" && IsPersonalLevel(account->level)) {
        return "您没有自动签到功能权限";
    }
    call.store().SetAutoSignIn(account->id, mode == "1");
    return JoinAnswer({std::string(SuccessWord), mode});
}

// qiandaojilu.php: user name, password. Answer: a success word, the number of sign-ins, their
// total, the largest one and its day (the login answer's fields 19, 20, 31 and 32), and the
// newest records ("NUMBER#MODE#TERMINAL#AMOUNT#TIME", joined by "*&*") or "无记录".
std::string SignInHistory(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(LoginFailedWord);
    }
    const SignInSummary summary =
        call.store().SummariseSignIns(account->id, Clock::Day(call.now()));
    std::string records;
    for (const SignInEntry& entry : call.store().SignIns(account->id, kHistoryRecords)) {
        if (!records.empty()) {
            records.append(kRecordSeparator);
        }
        records.append(SignInNumber(entry))
            .append(kPartSeparator)
            .append(HistoryPart(entry.mode))
            .append(kPartSeparator)
            .append(HistoryPart(entry.terminal))
            .append(kPartSeparator)
            .append(FormatFen(entry.amountFen))
            .append(kPartSeparator)
            .append(HistoryPart(entry.at));
    }
    return JoinAnswer({std::string(SuccessWord), std::to_string(summary.count),
                       FormatFen(summary.totalFen), FormatFen(summary.bestFen),
                       summary.bestDay.empty() ? std::string(kNoSignInDayWord) : summary.bestDay,
                       records.empty() ? std::string(kNoHistoryWord) : records});
}

}  // namespace velmora::service
