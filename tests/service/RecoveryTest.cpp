// Password recovery: the picture code tied to its cookie, and new passwords sent by SMS.
#include <httplib.h>

#include <regex>

#include "ServiceFixture.h"
#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "scripts/RecoveryPicture.h"

namespace velmora::service::testing {
namespace {

constexpr const char* kMobile = "13912345678";  // zhuanye01's

class RecoveryTest : public ServiceTest {
protected:
    // Fetches a picture as the recovery window does (its cookie stays with the transport) and
    // sets the session's code to a known one, standing in for the person who reads it.
    std::string FetchPicture(const std::string& code = "ABC234") {
        std::string headers;
        const std::string png = Fetch(scriptUrl("zhyzm.php"), &headers);
        EXPECT_EQ(PngSize(png), std::make_pair(114, 49));
        std::smatch match;
        EXPECT_TRUE(std::regex_search(
            headers, match, std::regex("Set-Cookie: PHPSESSID=([0-9a-f]{32});[^\r\n]*HttpOnly")))
            << headers;
        const std::string session = match[1].str();
        store().SaveCaptcha(session, code, service().clock().now() + 300, service().clock().now());
        return session;
    }
    std::string Recover(const std::string& name, const std::string& mobile,
                        const std::string& code) {
        return Call("zhmm.php", {name, mobile, code}).answer.text();
    }
};

TEST_F(RecoveryTest, RightCodeSetsNewPasswordsAndSendsThem) {
    FetchPicture("ABC234");
    EXPECT_EQ(Recover("zhuanye01", kMobile, "abc234"), "成功");  // letter case does not matter
    const std::string sms = LastSms(kMobile);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(
        sms, match, std::regex("新登录密码：([0-9a-z]{8})，新支付密码：([0-9a-z]{8})")))
        << sms;
    EXPECT_FALSE(CanLogIn("zhuanye01", "demo1234"));
    EXPECT_TRUE(CanLogIn("zhuanye01", match[1].str()));
    EXPECT_TRUE(PaymentPasswordIs("zhuanye01", match[2].str()));
    EXPECT_NE(console_.str().find(match[1].str()), std::string::npos);
    // The database keeps the message, the passwords masked.
    ASSERT_FALSE(store().Outbox().empty());
    const std::string kept = store().Outbox().back().text;
    EXPECT_NE(kept.find("新登录密码：********，新支付密码：********"), std::string::npos) << kept;
    EXPECT_EQ(kept.find(match[1].str()), std::string::npos);
    EXPECT_EQ(kept.find(match[2].str()), std::string::npos);
}

TEST_F(RecoveryTest, PictureCodesAreLimitedAcrossAllSessions) {
    ServiceOptions options = TestOptions();
    options.codes.picturesPerMinute = 3;
    Restart(options);
    const auto fetched = [this] { return PngSize(Fetch(scriptUrl("zhyzm.php"))).first == 114; };
    // Every picture opens a new session, so only a limit over all of them holds.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(fetched()) << i;
    }
    EXPECT_FALSE(fetched());
    service().clock().advance(60);
    EXPECT_TRUE(fetched());
}

TEST_F(RecoveryTest, CodeIsCheckedAgainstTheCookiesSessionAndServesOneAttempt) {
    FetchPicture("ABC234");
    EXPECT_EQ(Recover("zhuanye01", kMobile, "ABC235"), "验证码不正确");
    EXPECT_EQ(Recover("zhuanye01", kMobile, "ABC234"), "验证码不正确");  // used up
    EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234"));

    // A request without the picture's cookie has no code to match.
    const std::string session = FetchPicture("XYZ789");
    httplib::Client client("127.0.0.1", service().port());
    const std::string body = *BuildServerRequest({"zhuanye01", kMobile, "XYZ789"});
    httplib::Result cookieless =
        client.Post("/zhmm.php", body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(cookieless);
    EXPECT_EQ(GbkToUtf8(cookieless->body), "验证码不正确");
    // The same request with the cookie succeeds.
    httplib::Result withCookie =
        client.Post("/zhmm.php", {{"Cookie", std::string(CaptchaCookie) + "=" + session}}, body,
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(withCookie);
    EXPECT_EQ(GbkToUtf8(withCookie->body), "成功");
}

TEST_F(RecoveryTest, EachPictureHasItsOwnSession) {
    const std::string first = FetchPicture();
    const std::string second = FetchPicture();
    EXPECT_NE(first, second);
}

TEST_F(RecoveryTest, PictureCodeExpires) {
    FetchPicture("ABC234");
    service().clock().advance(301);
    EXPECT_EQ(Recover("zhuanye01", kMobile, "ABC234"), "验证码不正确");
}

TEST_F(RecoveryTest, NameAndMobileMustMatch) {
    for (const auto& [name, mobile] : std::vector<std::pair<std::string, std::string>>{
             {"zhuanye01", "13912345679"}, {"nobody99", kMobile}, {"qijian01", kMobile}}) {
        FetchPicture();
        EXPECT_EQ(Recover(name, mobile, "ABC234"), "失败") << name;
    }
    EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234"));
    EXPECT_TRUE(CanLogIn("qijian01", "demo1234"));
    EXPECT_EQ(LastSms(kMobile), "");
}

TEST_F(RecoveryTest, OnceAnHourPerAccount) {
    FetchPicture();
    EXPECT_EQ(Recover("zhuanye01", kMobile, "ABC234"), "成功");
    const std::string firstSms = LastSms(kMobile);
    FetchPicture();
    EXPECT_EQ(Recover("zhuanye01", kMobile, "ABC234"), "一个小时内只能找回一次");
    EXPECT_EQ(LastSms(kMobile), firstSms);
    service().clock().advance(3600);
    FetchPicture();
    EXPECT_EQ(Recover("zhuanye01", kMobile, "ABC234"), "成功");
    EXPECT_NE(LastSms(kMobile), firstSms);
}

}  // namespace
}  // namespace velmora::service::testing
