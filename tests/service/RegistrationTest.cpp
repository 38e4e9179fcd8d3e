// The registration SMS code and the new account.
#include <fstream>
#include <regex>

#include "ServiceFixture.h"

namespace velmora::service::testing {
namespace {

constexpr const char* kMobile = "13612345678";

// Returns the first run of six digits in the message, or an empty string when there is none, as
// with an empty LastSms result; callers check for size 6 to tell a sent code from no code.
std::string CodeIn(const std::string& sms) {
    std::smatch match;
    return std::regex_search(sms, match, std::regex("(\\d{6})")) ? match[1].str() : std::string();
}

// Its helpers drive the code request and registration scripts through the signed Call of the
// shared fixture.
class RegistrationTest : public ServiceTest {
protected:
    // Reads the code back from the outbox file, so it relies on the message having been written by
    // the time the call returns.
    std::string RequestCode(const std::string& mobile = kMobile) {
        const std::string answer = Call("zcyzm.php", {mobile}).answer.text();
        EXPECT_EQ(answer, "发送成功");
        return CodeIn(LastSms(mobile));
    }
    // The fields go in the order name, login password, payment password, real name, mobile, code.
    // The defaults form a valid request, so each test changes only the field it checks.
    ServerResponse Register(const std::string& name, const std::string& code,
                            const std::string& password = "pass1234",
                            const std::string& payment = "paypass1",
                            const std::string& mobile = kMobile) {
        return Call("zhuce.php", {name, password, payment, "王小二", mobile, code}).answer;
    }
};

TEST_F(RegistrationTest, CodeIsRefusedForANumberThatIsNotElevenDigits) {
    // Ten digits, twelve digits, a letter, empty, and full-width digits: each must be refused.
    for (const char* number :
         {"1361234567", "136123456789", "1361234567a", "", "１３６１２３４５６７８"}) {
        EXPECT_TRUE(Call("zcyzm.php", {number}).answer.is("发送失败")) << number;
    }
    // No refused number may leave a message in the outbox.
    EXPECT_TRUE(store().Outbox().empty());
}

TEST_F(RegistrationTest, CodeGoesToTheOutboxTheConsoleAndTheOutboxFile) {
    const std::string code = RequestCode();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_NE(console_.str().find(code), std::string::npos);
    std::ifstream file(outboxFile_);
    const std::string written((std::istreambuf_iterator<char>(file)), {});
    // LastSms relies on this layout: each outbox line starts with the mobile and a tab.
    EXPECT_NE(written.find(std::string(kMobile) + "\t"), std::string::npos);
    EXPECT_NE(written.find(code), std::string::npos);
}

TEST_F(RegistrationTest, CodesAreLimitedAcrossAllNumbers) {
    ServiceOptions options = TestOptions();
    options.codes.smsPerMinute = 3;
    // The allowance is 3 codes a minute over all numbers. Three different mobiles use it up, so
    // the fourth is refused although no number repeats. Once 60 seconds pass, it is allowed again.
    Restart(options);
    for (const char* mobile : {"13600000001", "13600000002", "13600000003"}) {
        RequestCode(mobile);
    }
    EXPECT_EQ(Call("zcyzm.php", {"13600000004"}).answer.text(), "验证码发送过于频繁,请稍后再试");
    EXPECT_EQ(LastSms("13600000004"), "");
    service().clock().advance(60);
    EXPECT_EQ(RequestCode("13600000004").size(), 6u);
}

TEST_F(RegistrationTest, OneCodePerMobileEveryThreeMinutes) {
    service().clock().freeze();  // 179 seconds must stay short of the three minutes
    RequestCode();
    EXPECT_TRUE(Call("zcyzm.php", {kMobile}).answer.is("3分钟内只能发送一次验证码"));
    RequestCode("13612345679");  // another mobile is not held up
    // 179 seconds after the first code it is still refused; one more second makes 180, and then
    // the same mobile may ask again.
    service().clock().advance(179);
    EXPECT_TRUE(Call("zcyzm.php", {kMobile}).answer.is("3分钟内只能发送一次验证码"));
    service().clock().advance(1);
    EXPECT_EQ(RequestCode().size(), 6u);
}

// The wait counts from when the code was sent. Using the code to register does not reset it, so
// another request is still refused until 180 seconds have passed.
TEST_F(RegistrationTest, RegisteringDoesNotShortenTheWaitForTheNextCode) {
    EXPECT_TRUE(Register("newuser1", RequestCode()).is("注册成功"));
    EXPECT_TRUE(Call("zcyzm.php", {kMobile}).answer.is("3分钟内只能发送一次验证码"));
    service().clock().advance(180);
    EXPECT_EQ(RequestCode().size(), 6u);
}

TEST_F(RegistrationTest, RegisteredAccountStartsAtTheBasicLevelWithNothing) {
    const std::string code = RequestCode();
    EXPECT_TRUE(Register("newuser1", code).is("注册成功"));
    const ServerResponse login = Login("newuser1", "pass1234");
    // Field positions follow the 36-field login answer. The real name and mobile that Register
    // passed come back in fields 9 and 10.
    ASSERT_EQ(login.fieldCount(), 36u);
    EXPECT_EQ(login.field(3), "个人普通版");
    for (int field = 4; field <= 8; ++field) {
        EXPECT_EQ(login.field(field), "0.00") << field;
    }
    EXPECT_EQ(login.field(9), "王小二");
    EXPECT_EQ(login.field(10), kMobile);
    EXPECT_TRUE(PaymentPasswordIs("newuser1", "paypass1"));
    // The code is used up.
    EXPECT_TRUE(Register("newuser2", code).is("验证码不正确"));
}

TEST_F(RegistrationTest, CodeRefusals) {
    const std::string code = RequestCode();
    // The wrong code can never equal the real one: if the real code happens to be 000000, 111111
    // is used instead.
    const std::string wrong = code == "000000" ? "111111" : "000000";
    EXPECT_TRUE(Register("newuser1", wrong).is("验证码不正确"));
    EXPECT_TRUE(Register("newuser1", code, "pass1234", "paypass1", "13612345670")
                    .is("验证码不正确"));  // a code of another mobile
    // An existing name is refused with its own answer. The final success shows that none of these
    // refusals used up the code.
    EXPECT_TRUE(Register("qijian01", code).is("存在"));
    EXPECT_TRUE(Register("newuser1", code).is("注册成功"));  // refusals did not use it up
}

TEST_F(RegistrationTest, CodeExpiresAfterThreeMinutes) {
    const std::string code = RequestCode();
    // 181 seconds is one second past the three-minute lifetime.
    service().clock().advance(181);
    EXPECT_TRUE(Register("newuser1", code).is("验证码不正确"));
    EXPECT_FALSE(store().FindAccount("newuser1"));
}

TEST_F(RegistrationTest, CodeCannotBeGuessedInTurn) {
    const std::string code = RequestCode();
    // The five guesses are 100000 to 100004. Any guess equal to the real code is replaced by
    // 999999, so every guess is wrong. After these five wrong tries, even the right code is
    // refused.
    for (int i = 0; i < 5; ++i) {
        const std::string guess =
            std::to_string(100000 + i) == code ? "999999" : std::to_string(100000 + i);
        EXPECT_TRUE(Register("newuser1", guess).is("验证码不正确"));
    }
    EXPECT_TRUE(Register("newuser1", code).is("验证码不正确"));
    EXPECT_FALSE(store().FindAccount("newuser1"));
}

TEST_F(RegistrationTest, FieldsAreCheckedAgainByTheService) {
    const std::string code = RequestCode();
    // Each case breaks one field of an otherwise valid request. This shows the service checks the
    // fields itself, whatever the client checked first.
    const struct {
        std::vector<std::string> fields;
        const char* expected;
    } cases[] = {
        {{"abc", "pass1234", "paypass1", "王小二", kMobile, code}, "用户名格式不正确"},
        {{"NewUser1", "pass1234", "paypass1", "王小二", kMobile, code}, "用户名格式不正确"},
        {{"new_user", "pass1234", "paypass1", "王小二", kMobile, code}, "用户名格式不正确"},
        {{"newuser1", "Pass1234", "paypass1", "王小二", kMobile, code}, "密码格式不正确"},
        {{"newuser1", "pass1234", "pay12", "王小二", kMobile, code}, "支付密码格式不正确"},
        {{"newuser1", "pass1234", "pass1234", "王小二", kMobile, code},
         "支付密码不能与登录密码相同"},
        {{"newuser1", "pass1234", "paypass1", "", kMobile, code}, "姓名格式不正确"},
        {{"newuser1", "pass1234", "paypass1", "王小二", "1361234567", code}, "手机号码格式不正确"},
        {{"newuser1", "pass1234", "paypass1", "王小二", kMobile, "12345"}, "验证码不正确"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Call("zhuce.php", c.fields).answer.is(c.expected))
            << c.fields[0] << " " << c.expected;
    }
    // None of the refused cases created the account or used up the code, so a valid request still
    // succeeds.
    EXPECT_FALSE(store().FindAccount("newuser1"));
    EXPECT_TRUE(Register("newuser1", code).is("注册成功"));
}

}  // namespace
}  // namespace velmora::service::testing
