// Password recovery: the picture code and the recovery itself.
#include "images/CaptchaImage.h"
#include "rules/AccountRules.h"
#include "rules/PasswordHash.h"
#include "scripts/Answer.h"
#include "scripts/RecoveryPicture.h"
#include "scripts/Scripts.h"

#include <algorithm>

namespace velmora::service {
namespace {

constexpr std::int64_t kCaptchaLifetime = 300;
// Passwords can be recovered once an hour per account.
constexpr std::int64_t kRecoveryInterval = 3600;
constexpr std::size_t kRecoveredPasswordLength = 8;

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// zhmm.php: user name, mobile, picture code. The stored passwords are hashes, so recovery sets
// new random ones and sends those.
std::string RecoverPasswords(ScriptCall& call) {
    // The code serves one attempt: it is taken whatever the outcome.
    const std::optional<std::string> expected =
        call.session().empty() ? std::nullopt
                               : call.store().TakeCaptcha(call.session(), call.now());
    if (!expected || Upper(call.field(3)) != *expected) {
        return "验证码不正确";
    }
    const std::optional<Account> account = call.store().FindAccount(call.field(1));
    if (!account || account->mobile != call.field(2)) {
        return "失败";
    }
    const std::string password = RandomText(kRecoveredPasswordLength, LowerAlphanumeric);
    std::string payment = RandomText(kRecoveredPasswordLength, LowerAlphanumeric);
    while (payment == password) {
        payment = RandomText(kRecoveredPasswordLength, LowerAlphanumeric);
    }
    const auto message = [&account](const std::string& login, const std::string& pay) {
        return "【Velmora】账户 " + account->name + " 的密码已重置。新登录密码：" + login +
               "，新支付密码：" + pay + "。请登录后尽快修改，阅读后请删除本短信。";
    };
    // The database keeps the message with the passwords masked; only the SMS itself (the
    // console, the outbox file) carries them.
    if (!call.store().ResetPasswords(account->id, HashSecret(password), HashSecret(payment),
                                     call.now(), kRecoveryInterval, account->mobile,
                                     message("********", "********"))) {
        return "一个小时内只能找回一次";
    }
    call.context().passwords.Forget(account->id);
    call.outbox().Announce(account->mobile, message(password, payment));
    return std::string(SuccessWord);
}

RecoveryPicture IssueRecoveryPicture(ServiceContext& context) {
    RecoveryPicture picture;
    picture.session = RandomToken();
    const std::string code = RandomText(6, CaptchaAlphabet);
    const std::int64_t now = context.clock.now();
    context.store.SaveCaptcha(picture.session, code, now + kCaptchaLifetime, now);
    picture.png = DrawCaptcha(code);
    return picture;
}

}  // namespace velmora::service
