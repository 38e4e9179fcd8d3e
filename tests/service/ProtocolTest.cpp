// How the service reads a request before any script runs: the "zb_" prefix, the signature, the
// field count, GBK text, and bodies that are none of these.
#include <httplib.h>

#include "ServiceFixture.h"
#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "protocol/Transport.h"
#include "protocol/Version.h"
#include "scripts/Answer.h"

namespace velmora::service::testing {
namespace {

std::string Signed(const std::vector<std::string>& fields) {
    return *BuildServerRequest(fields);
}

std::string WithSignature(const std::string& body, const std::string& signature) {
    return body.substr(0, body.size() - 32) + signature;
}

TEST_F(ServiceTest, SignedLoginIsAnsweredInGbkWithItsCharset) {
    httplib::Client client("127.0.0.1", service().port());
    const httplib::Result result =
        client.Post("/denglu.php", Signed({"qijian01", "wrong", std::string(ClientVersion), "PC"}),
                    "text/plain");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/html; charset=gbk");
    EXPECT_EQ(result->body, Utf8ToGbk("登录失败"));
}

// Every answer tells the service's clock (the client judges record times by it), a refusal and
// the outside site's pages as much as a script's answer.
TEST_F(ServiceTest, EveryAnswerCarriesTheServicesTime) {
    service().clock().advance(7 * 3600);
    const std::int64_t now = service().clock().now();
    const ScriptResult login =
        Call("denglu.php", {"qijian01", "wrong", std::string(ClientVersion), "PC"});
    ASSERT_TRUE(login.serviceTime);
    EXPECT_NEAR(static_cast<double>(*login.serviceTime), static_cast<double>(now), 2.0);

    httplib::Client client("127.0.0.1", service().port());
    const httplib::Result refused = client.Post("/denglu.php", "zb_x#<>#bad", "text/plain");
    ASSERT_TRUE(refused);
    std::string headers;
    Fetch(outsideUrl("mobinfo.do?mobilenum=13800138000"), &headers);
    for (const std::string& block : {"Date: " + refused->get_header_value("Date"), headers}) {
        SCOPED_TRACE(block);
        const std::optional<std::int64_t> told = AnswerDate(block);
        ASSERT_TRUE(told);
        EXPECT_NEAR(static_cast<double>(*told), static_cast<double>(now), 2.0);
    }
}

TEST_F(ServiceTest, WrongSignatureIsRefusedBeforeAnythingChanges) {
    const std::string good = Signed({"qijian01", "demo1234", "newpass1"});
    const std::string zeros(32, '0');
    const std::string upper = [&] {
        std::string signature = good.substr(good.size() - 32);
        for (char& c : signature) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return signature;
    }();
    for (const std::string& signature : {zeros, upper, std::string("abc")}) {
        EXPECT_EQ(PostRaw("xgmm.php", WithSignature(good, signature)), BadSignatureWord)
            << signature;
    }
    // No signature at all: the last field is taken for one and does not match.
    EXPECT_EQ(PostRaw("xgmm.php", *BuildUnsignedRequest({"qijian01", "demo1234", "newpass1"})),
              BadSignatureWord);
    // A field changed after signing.
    std::string tampered = good;
    tampered.replace(tampered.find("newpass1"), 8, "newpass2");
    EXPECT_EQ(PostRaw("xgmm.php", tampered), BadSignatureWord);
    EXPECT_TRUE(CanLogIn("qijian01", "demo1234"));
    EXPECT_FALSE(CanLogIn("qijian01", "newpass2"));
}

TEST_F(ServiceTest, SignatureCoversTheUtf8FormOfChineseFields) {
    // A password refusal (not the signature refusal) shows that the service checked the
    // signature over the UTF-8 form while it read the field from GBK bytes.
    EXPECT_TRUE(Call("denglu.php", {"qijian01", "密码", std::string(ClientVersion), "PC"})
                    .answer.is("登录失败"));
}

struct MalformedCase {
    const char* name;
    std::string body;
};

TEST_F(ServiceTest, MalformedBodiesAreRefusedAndChangeNothing) {
    const std::string garbage = [] {
        std::string bytes(1024 * 1024, '\0');
        unsigned value = 12345;
        for (char& c : bytes) {
            value = value * 1103515245 + 12345;
            c = static_cast<char>(value >> 16);
        }
        return bytes;
    }();
    const std::string signedChange = Signed({"qijian01", "demo1234", "newpass1"});
    const std::vector<MalformedCase> cases = {
        {"empty body", ""},
        {"no separator", "zb_qijian01demo1234newpass1"},
        {"only the prefix", "zb_"},
        {"not GBK", "zb_#<>#qijian01#<>#demo1234#<>#\xFF\xFF\x80#<>#" + std::string(32, 'a')},
        {"a zero byte",
         signedChange.substr(0, 10) + std::string(1, '\0') + signedChange.substr(10)},
        {"a megabyte of garbage", garbage},
        {"a megabyte of separators",
         [] {
             std::string body = "zb_";
             while (body.size() < 1024 * 1024) {
                 body += "#<>#";
             }
             return body;
         }()},
        {"another prefix", "zz_#<>#qijian01#<>#demo1234#<>#newpass1#<>#" +
                               SignRequest("zz_#<>#qijian01#<>#demo1234#<>#newpass1")},
        {"a field missing", Signed({"qijian01", "demo1234"})},
        {"a field too many", Signed({"qijian01", "demo1234", "newpass1", "x"})},
        {"a lead byte cut off at the end", "zb_#<>#qijian01#<>#demo1234#<>#new\xB5"},
        // The split reads 0x80 and the '#' after it as one character; GBK converts 0x80 alone
        // (€), so the field would hold the separator.
        {"a separator behind 0x80",
         [] {
             const std::string body = "zb_#<>#qijian01#<>#demo1234#<>#new\x80#<>#pass1";
             return body + "#<>#" + SignRequest(GbkToUtf8(body));
         }()},
        // The service reads the field count right, but a client that pairs 0x80 with the next
        // byte would not read the field back.
        {"a field ending in 0x80",
         [] {
             const std::string body = "zb_#<>#qijian01#<>#demo1234#<>#newpass1\x80";
             return body + "#<>#" + SignRequest(GbkToUtf8(body));
         }()},
    };
    for (const MalformedCase& c : cases) {
        const std::string answer = PostRaw("xgmm.php", c.body);
        EXPECT_TRUE(answer == MalformedRequestWord || answer == BadSignatureWord)
            << c.name << ": " << answer;
        EXPECT_EQ(answer.find("成功"), std::string::npos) << c.name;
    }
    EXPECT_TRUE(CanLogIn("qijian01", "demo1234"));
    EXPECT_FALSE(CanLogIn("qijian01", "newpass1"));
}

TEST_F(ServiceTest, UnknownScriptsAndWrongMethodsAreNotAnswered) {
    EXPECT_EQ(Call("nosuchscript.php", {"a"}).outcome, ScriptOutcome::NetworkFailure);
    EXPECT_TRUE(Fetch(scriptUrl("denglu.php")).empty());  // a GET of a posted script
    EXPECT_EQ(Fetch(scriptUrl("")), "velmora-service");
}

TEST_F(ServiceTest, OversizedBodyIsRefusedByTheServer) {
    // Beyond the upload limit the web server itself refuses: the client sees a failed exchange.
    EXPECT_TRUE(PostRaw("denglu.php", std::string(5 * 1024 * 1024, 'a')).empty());
    EXPECT_TRUE(CanLogIn("qijian01", "demo1234"));
}

}  // namespace
}  // namespace velmora::service::testing
