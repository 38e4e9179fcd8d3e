// Login, refresh, logout and the two password changes.
#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "protocol/Version.h"
#include "rules/AccountRules.h"
#include "rules/DailySignIn.h"
#include "rules/Money.h"
#include "rules/PasswordHash.h"
#include "rules/ServiceLevels.h"
#include "scripts/Answer.h"
#include "scripts/Scripts.h"
#include "site/ShopPages.h"

namespace velmora::service {
namespace {

constexpr std::string_view kAcceptedVersion = ClientVersion;

// The mood line: as the client counts it, at most 100 bytes of GBK (50 Chinese characters).
constexpr std::size_t kMoodMaxGbkBytes = 100;
constexpr std::string_view kEmptyMoodText = "心情内容不能为空";
constexpr std::string_view kMoodTooLongText = "心情内容超过长度限制";
constexpr std::string_view kMoodSeparatorText = "心情内容不能包含#<>#";

std::string Flag(bool value) {
    return value ? "1" : "0";
}

// Reads the account's state for an answer, after the automatic sign-in it may be due.
Account CurrentState(ScriptCall& call, Account account) {
    ServiceContext& context = call.context();
    if (SignInAutomaticallyIfDue(context, account)) {
        account = call.store().FindAccount(account.name).value_or(account);
    }
    return account;
}

// Today's sign-in amount: what was received today, otherwise what can be claimed.
std::string SignInAmountText(const Account& account, const SignInSummary& summary) {
    return FormatFen(summary.signedToday ? summary.todayFen : DailySignInFen(account.level));
}

// The four shop and app addresses of the login answer: a page of the outside site for each one
// the level includes, "无" for the others and while the account's are still being built.
std::vector<std::string> ShopAddresses(ScriptCall& call, const Account& a) {
    const ShopFeatures features = ShopFeaturesOf(a.level);
    const bool built = !call.store().ShopsInProgress(a.id);
    const auto address = [&](bool included, std::string_view page) {
        return included && built ? ShopPageUrl(call.context().outsideBaseUrl, a.name, page)
                                 : std::string("无");
    };
    return {address(features.pcShop, "pc"), address(features.wapShop, "wap"),
            address(features.androidApp, "android"), address(features.iosApp, "ios")};
}

// 1 "登录成功", 2 the user name, 3-36 the account's state in the client's record order.
std::string LoginAnswer(ScriptCall& call, const Account& a) {
    const std::string today = Clock::Day(call.now());
    const SignInSummary summary = call.store().SummariseSignIns(a.id, today);
    const std::vector<std::string> shops = ShopAddresses(call, a);
    return JoinAnswer({
        "登录成功",
        a.name,
        a.level,
        FormatFen(a.fundsFen),
        FormatFen(a.frozenFen),
        FormatFen(a.withdrawingFen),
        FormatFen(a.creditFen),
        FormatFen(a.transferringFen),
        a.realName,
        a.mobile,
        a.bankName,
        a.cardNumber,
        Flag(!a.cardNumber.empty()),
        Flag(SignInAllowed(a.level)),
        Flag(!IsPersonalLevel(a.level)),  // automatic sign-in is open to the account
        Flag(a.toolsDisabled),
        Flag(summary.signedToday),
        Flag(a.autoSignIn),
        std::to_string(summary.count),
        FormatFen(summary.totalFen),
        a.cardRemark,
        a.withdrawalArrival,
        a.taskCodes,
        std::to_string(a.taskProgress),
        shops[0],
        shops[1],
        shops[2],
        shops[3],
        SignInAmountText(a, summary),
        a.registeredOn,
        FormatFen(summary.bestFen),
        summary.bestDay.empty() ? std::string("无") : summary.bestDay,
        Flag(call.store().HasAvatar(a.id)),
        a.mood,
        a.managerName.empty() ? std::string("无") : a.managerName,
        // The last field must not be empty: an answer ending in the separator loses it.
        a.managerQq.empty() ? std::string("无") : a.managerQq,
    });
}

// 1 "刷新成功", 2 the user name, 3-16 the part of the state a refresh rewrites.
std::string RefreshAnswer(ScriptCall& call, const Account& a) {
    const SignInSummary summary = call.store().SummariseSignIns(a.id, Clock::Day(call.now()));
    return JoinAnswer({
        "刷新成功",
        a.name,
        a.level,
        FormatFen(a.fundsFen),
        FormatFen(a.frozenFen),
        FormatFen(a.withdrawingFen),
        FormatFen(a.creditFen),
        FormatFen(a.transferringFen),
        Flag(SignInAllowed(a.level)),
        Flag(!IsPersonalLevel(a.level)),
        Flag(summary.signedToday),
        Flag(a.autoSignIn),
        std::to_string(summary.count),
        FormatFen(summary.totalFen),
        a.withdrawalArrival,
        SignInAmountText(a, summary),
    });
}

}  // namespace

// denglu.php: user name, password, client version, "PC".
std::string Login(ScriptCall& call) {
    if (call.field(3) != kAcceptedVersion) {
        return "版本不正确";
    }
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return "登录失败";
    }
    return LoginAnswer(call, CurrentState(call, *account));
}

// shuaxin.php: user name, password.
std::string Refresh(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(WrongCredentialsWord);
    }
    return RefreshAnswer(call, CurrentState(call, *account));
}

// zx.php: user name, password. The service keeps no session, so there is nothing to end; the
// check still makes sure only the holder gets the answer.
std::string Logout(ScriptCall& call) {
    if (!call.Authenticate()) {
        return std::string(WrongCredentialsWord);
    }
    return std::string(SuccessWord);
}

// xgmm.php: user name, current login password, new login password.
std::string ChangeLoginPassword(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(WrongCredentialsWord);
    }
    const std::string& newPassword = call.field(3);
    if (!IsValidPassword(newPassword)) {
        return "新密码格式不正确";
    }
    if (!call.store().ReplacePasswordHash(account->id, account->passwordHash,
                                          HashSecret(newPassword))) {
        return std::string(WrongCredentialsWord);  // changed meanwhile by another request
    }
    call.context().passwords.Forget(account->id);
    return std::string(SuccessWord);
}

// xgzfmm.php: user name, login password, current payment password, new payment password.
std::string ChangePaymentPassword(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(WrongCredentialsWord);
    }
    if (!call.IsPaymentPassword(*account, call.field(3))) {
        return "失败";
    }
    const std::string& newPassword = call.field(4);
    if (!IsValidPaymentPassword(newPassword)) {
        return "新支付密码格式不正确";
    }
    if (newPassword == call.field(2)) {
        return "支付密码不能与登录密码相同";
    }
    if (!call.store().ReplacePaymentHash(account->id, account->paymentHash,
                                         HashSecret(newPassword))) {
        return "失败";
    }
    call.context().passwords.Forget(account->id);
    return std::string(SuccessWord);
}

// shezhixinqing.php: user name, password, the new mood line. Kept as sent; the login answer
// carries it back (field 34).
std::string SetMood(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(LoginFailedWord);
    }
    const std::string& mood = call.field(3);
    if (mood.find_first_not_of(" \t") == std::string::npos) {
        return std::string(kEmptyMoodText);
    }
    if (GbkByteLength(mood) > kMoodMaxGbkBytes) {
        return std::string(kMoodTooLongText);
    }
    // A field of the login answer: the separator inside it would shift every field after it.
    if (FieldCarriesSeparator(mood)) {
        return std::string(kMoodSeparatorText);
    }
    call.store().SetMood(account->id, mood);
    return std::string(SuccessWord);
}

}  // namespace velmora::service
