// Daily sign-in and the choice between manual and automatic sign-in.
#include "Answer.h"
#include "DailySignIn.h"
#include "Money.h"
#include "ScriptGroups.h"
#include "ServiceLevels.h"

namespace velmora::service {
namespace {

constexpr std::size_t kTerminalMaxBytes = 16;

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
    const std::string& terminal = call.field(3);
    const bool plainTerminal = !terminal.empty() && terminal.size() <= kTerminalMaxBytes;
    ServiceContext& context = call.context();
    const std::int64_t at = call.now();
    const std::optional<std::int64_t> credit =
        ClaimDailySignIn(context, *account, ManualSignIn, plainTerminal ? terminal : "PC");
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

}  // namespace

void RegisterSignInScripts(ScriptRegistry& registry) {
    registry.add("qiandao.php", 3, SignIn);
    registry.add("moshi.php", 3, SetSignInMode);
}

}  // namespace velmora::service
