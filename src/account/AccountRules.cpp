/*
 * Checks new user names and passwords against length and character rules. Each check returns a
 * refusal message, or an empty string when the text passes. Length is tested before characters, so
 * a text that breaks both rules gets only the length message.
 */
#include "account/AccountRules.h"

#include "protocol/Gbk.h"

namespace velmora {
namespace {

const QString kPasswordCharacters =
    QStringLiteral("密码只能是由数字或字母组成 不能包含特殊符号或汉字");

bool LengthWithin(const QString& text, int shortest, int longest) {
    // The count comes from GbkByteLength applied to the UTF-8 form of the text.
    const int length = GbkLength(text);
    return length >= shortest && length <= longest;
}

}  // namespace

int GbkLength(const QString& text) {
    return static_cast<int>(GbkByteLength(text.toStdString()));
}

bool IsLowerAlphanumeric(const QString& text) {
    // Tests each UTF-16 unit. Empty text passes here, and the length checks are what refuse it.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z'))) {
            return false;
        }
    }
    return true;
}

QString NewUserNameProblem(const QString& name) {
    // For example, "abc" measures 3 and is refused with the length message before its characters
    // are looked at.
    if (!LengthWithin(name, 4, 16)) {
        return QStringLiteral("账号长度应在4-16位之间");
    }
    if (!IsLowerAlphanumeric(name)) {
        return QStringLiteral("账号只能是由数字或字母组成 不能包含特殊符号或汉字");
    }
    return {};
}

QString NewPasswordProblem(const QString& password) {
    // Registration and later changes share the same login-password rules.
    return LoginPasswordRuleProblem(password);
}

QString NewPaymentPasswordProblem(const QString& payment, const QString& loginPassword) {
    // Tested before length, so a too-short payment password equal to the login password gets the
    // equality message.
    if (payment == loginPassword) {
        return QStringLiteral("为了您的账户安全,登录密码与支付密码不能相同");
    }
    if (!LengthWithin(payment, 6, 20)) {
        return QStringLiteral("支付密码长度不能小于6位或大于20位");
    }
    if (!IsLowerAlphanumeric(payment)) {
        return QStringLiteral("支付密码只能是由数字或字母组成 不能包含特殊符号或汉字");
    }
    return {};
}

QString LoginPasswordRuleProblem(const QString& password) {
    if (!LengthWithin(password, 4, 20)) {
        return QStringLiteral("密码长度不能小于4位或大于20位");
    }
    if (!IsLowerAlphanumeric(password)) {
        return kPasswordCharacters;
    }
    return {};
}

QString PaymentPasswordRuleProblem(const QString& password) {
    if (!LengthWithin(password, 6, 20)) {
        return QStringLiteral("支付密码长度不能小于6位或大于20位");
    }
    if (!IsLowerAlphanumeric(password)) {
        return kPasswordCharacters;
    }
    return {};
}

}  // namespace velmora
