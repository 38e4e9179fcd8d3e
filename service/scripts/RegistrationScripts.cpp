// Registration: the SMS code and the new account.
#include "protocol/Gbk.h"
#include "rules/AccountRules.h"
#include "rules/PasswordHash.h"
#include "rules/ServiceLevels.h"
#include "scripts/Answer.h"
#include "scripts/Scripts.h"

namespace velmora::service {
namespace {

// One code per mobile per three minutes, and a code lives as long as the message promises.
constexpr std::int64_t kCodeInterval = 180;
constexpr std::int64_t kCodeLifetime = 180;
// Wrong guesses a code survives, so that the six digits cannot simply be tried in turn.
constexpr int kCodeAttempts = 5;
constexpr std::size_t kRealNameMaxBytes = 30;

}  // namespace

// zcyzm.php: mobile number.
std::string SendRegistrationCode(ScriptCall& call) {
    const std::string& mobile = call.field(1);
    if (!IsMobileNumber(mobile)) {
        return "发送失败";
    }
    // A flood of codes to made-up numbers is stopped across all numbers.
    if (call.context().smsCodes != nullptr && !call.context().smsCodes->Take(call.now())) {
        return "验证码发送过于频繁,请稍后再试";
    }
    const std::string code = RandomText(6, Digits);
    const std::string message =
        "【Velmora】您的注册验证码为 " + code + "，三分钟内有效，请勿告诉他人。";
    if (!call.store().IssueSmsCode(mobile, code, call.now(), kCodeInterval, kCodeLifetime,
                                   message)) {
        return "3分钟内只能发送一次验证码";
    }
    call.outbox().Announce(mobile, message);
    return "发送成功";
}

// zhuce.php: user name, login password, payment password, full name, mobile, SMS code.
std::string Register(ScriptCall& call) {
    const std::string& name = call.field(1);
    const std::string& password = call.field(2);
    const std::string& payment = call.field(3);
    const std::string& realName = call.field(4);
    const std::string& mobile = call.field(5);
    const std::string& code = call.field(6);
    if (!IsValidUserName(name)) {
        return "用户名格式不正确";
    }
    if (!IsValidPassword(password)) {
        return "密码格式不正确";
    }
    if (!IsValidPaymentPassword(payment)) {
        return "支付密码格式不正确";
    }
    if (payment == password) {
        return "支付密码不能与登录密码相同";
    }
    if (realName.empty() || GbkByteLength(realName) > kRealNameMaxBytes) {
        return "姓名格式不正确";
    }
    if (!IsMobileNumber(mobile)) {
        return "手机号码格式不正确";
    }
    if (code.size() != 6) {
        return "验证码不正确";
    }
    Account account;
    account.name = name;
    account.passwordHash = HashSecret(password);
    account.paymentHash = HashSecret(payment);
    account.realName = realName;
    account.mobile = mobile;
    account.level = std::string(BasicLevel);
    account.registeredOn = Clock::Day(call.now());
    account.managerName = "客服小蓝";
    account.managerQq = "800095270";
    switch (call.store().Register(account, code, call.now(), kCodeAttempts)) {
        case Store::Registration::WrongCode:
            return "验证码不正确";
        case Store::Registration::NameTaken:
            return "存在";
        case Store::Registration::Registered:
            break;
    }
    return "注册成功";
}

}  // namespace velmora::service
