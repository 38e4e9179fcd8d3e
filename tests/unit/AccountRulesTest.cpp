/*
 * Checks the account validation rules, which measure length in GBK bytes and allow only digits and
 * lower-case letters. Each rule returns the message it reports, or an empty string when the input
 * is accepted. The expected messages are compared text for text, so a rule's wording and these
 * constants change together.
 */
#include <gtest/gtest.h>

#include "account/AccountRules.h"

namespace velmora {
namespace {

const char* kLengthName = "账号长度应在4-16位之间";
const char* kCharactersName = "账号只能是由数字或字母组成 不能包含特殊符号或汉字";
const char* kLengthPassword = "密码长度不能小于4位或大于20位";
const char* kCharactersPassword = "密码只能是由数字或字母组成 不能包含特殊符号或汉字";
const char* kLengthPayment = "支付密码长度不能小于6位或大于20位";
const char* kCharactersPayment = "支付密码只能是由数字或字母组成 不能包含特殊符号或汉字";
const char* kSameAsLogin = "为了您的账户安全,登录密码与支付密码不能相同";

// ASCII counts one byte and a CJK character two: five characters and one digit give 5 × 2 + 1 =
// 11.
TEST(AccountRulesTest, LengthsAreCountedInGbkBytes) {
    EXPECT_EQ(GbkLength(QString()), 0);
    EXPECT_EQ(GbkLength(QStringLiteral("abc1")), 4);
    EXPECT_EQ(GbkLength(QStringLiteral("手机号")), 6);
    EXPECT_EQ(GbkLength(QStringLiteral("一二三四五1")), 11);
}

TEST(AccountRulesTest, OnlyDigitsAndLowerCaseLettersPass) {
    EXPECT_TRUE(IsLowerAlphanumeric(QStringLiteral("az09")));
    // The full-width letter fails as well, so only ASCII lower case passes, not every letter
    // Unicode calls lower case.
    for (const char* text : {"aZ", "a_b", "a b", "a-1", "密码", "ａ"}) {
        EXPECT_FALSE(IsLowerAlphanumeric(QString::fromUtf8(text))) << text;
    }
}

struct Case {
    const char* text;
    const char* problem;  // empty: accepted
};

// Runs one rule over every case and compares the returned text with the expected message, printing
// the input when they differ.
void ExpectProblems(QString (*rule)(const QString&), std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(rule(QString::fromUtf8(c.text)), QString::fromUtf8(c.problem)) << c.text;
    }
}

// The bounds are 4 to 16 bytes and length is tested before characters: 张三 is 4 bytes, passes
// length and fails on characters, while 张 alone is 2 bytes and fails on length.
TEST(AccountRulesTest, NewUserNames) {
    ExpectProblems(NewUserNameProblem, {
                                           {"abcd", ""},
                                           {"abcdefghijklmnop", ""},  // 16
                                           {"abc", kLengthName},
                                           {"abcdefghijklmnopq", kLengthName},
                                           {"ab", kLengthName},
                                           {"user_1", kCharactersName},
                                           {"张三", kCharactersName},  // 4 bytes
                                           {"张", kLengthName},
                                       });
}

TEST(AccountRulesTest, LoginPasswords) {
    // The new-password and login-password rules share the 4 to 20 byte bounds and messages, so one
    // table checks both.
    for (auto rule : {NewPasswordProblem, LoginPasswordRuleProblem}) {
        ExpectProblems(rule, {
                                 {"abcd", ""},
                                 {"abcdefghij0123456789", ""},  // 20
                                 {"abc", kLengthPassword},
                                 {"abcdefghij0123456789x", kLengthPassword},
                                 {"Abcd", kCharactersPassword},
                                 {"密码密码", kCharactersPassword},
                             });
    }
}

TEST(AccountRulesTest, PaymentPasswordsAtRegistrationComparedWithTheLoginPasswordFirst) {
    const struct {
        const char* payment;
        const char* login;
        const char* problem;
    } cases[] = {
        {"pay123", "pass1234", ""},
        {"abc", "abc", kSameAsLogin},  // before the length is tested
        {"pay12", "pass1234", kLengthPayment},
        {"pay12345678901234567x", "pass1234", kLengthPayment},
        {"Pay123", "pass1234", kCharactersPayment},
    };
    // After the comparison with the login password, the payment password is held to 6 to 20 bytes,
    // so the 21-byte entry fails on length and a capital letter fails on characters.
    for (const auto& c : cases) {
        EXPECT_EQ(
            NewPaymentPasswordProblem(QString::fromUtf8(c.payment), QString::fromUtf8(c.login)),
            QString::fromUtf8(c.problem))
            << c.payment;
    }
}

// When a payment password is changed, a character failure reports the login password's message,
// while a length failure still uses the payment bounds of 6 to 20.
TEST(AccountRulesTest, ChangedPaymentPasswordsShareTheLoginPasswordsCharacterMessage) {
    ExpectProblems(PaymentPasswordRuleProblem, {
                                                   {"pay123", ""},
                                                   {"pay12", kLengthPayment},
                                                   {"Pay123", kCharactersPassword},
                                               });
}

}  // namespace
}  // namespace velmora
