/*
 * CallServerScript posts the signed message for a list of fields to the base address plus a script
 * name through a transport, and reports the answer together with an outcome. CallUnsignedScript
 * posts the fields without the signature. A ScriptedTransport records each exchange and plays back
 * the answers set per script, so each request can be checked without a network.
 */
#include <gtest/gtest.h>

#include "ScriptedTransport.h"
#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "protocol/Script.h"

namespace velmora {
namespace {

const std::string kBase = "http://127.0.0.1:9523/";

TEST(CallServerScript, PostsTheSignedMessageToTheScript) {
    testing::ScriptedTransport transport;
    transport.answer("denglu.php", "登录成功#<>#user01");
    const ScriptResult result =
        CallServerScript(transport, kBase, "denglu.php", {"user01", "pass", "2.35", "PC"});

    ASSERT_EQ(transport.exchanges().size(), 1u);
    const auto& sent = transport.exchanges().front();
    EXPECT_EQ(sent.url, "http://127.0.0.1:9523/denglu.php");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.headers, "");
    EXPECT_EQ(sent.body, *BuildServerRequest({"user01", "pass", "2.35", "PC"}));

    EXPECT_EQ(result.outcome, ScriptOutcome::Answered);
    EXPECT_TRUE(result.answer.contains("登录成功"));
    EXPECT_EQ(result.answer.field(2), "user01");
}

// A request that moves money never goes on a kept connection, where libcurl could send it twice.
TEST(CallServerScript, ScriptsThatMoveMoneyGoOnAConnectionOfTheirOwn) {
    // A script marked true must set freshConnection on its one request and a script marked false
    // must not; the answer plays no part here.
    const struct {
        const char* script;
        bool fresh;
    } cases[] = {
        {"chongzhijiekou.php", true}, {"bianminchaxun.php", true},    {"tixian.php", true},
        {"zhuanru.php", true},        {"zhuanchu.php", true},         {"kaitong.php", true},
        {"shengji.php", true},        {"denglu.php", false},          {"shuaxin.php", false},
        {"chaxun.php", false},        {"chaxunjinhuojia.php", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        testing::ScriptedTransport transport;
        CallServerScript(transport, kBase, c.script, {"user01", "pass"});
        ASSERT_EQ(transport.exchanges().size(), 1u);
        EXPECT_EQ(transport.exchanges().front().freshConnection, c.fresh);
    }
}

TEST(CallServerScript, AnEmptyAnswerIsANetworkFailure) {
    testing::ScriptedTransport transport;
    // With nothing scripted for shuaxin.php the call reports NetworkFailure, and bytes that begin
    // with a zero read as empty and count the same.
    EXPECT_EQ(CallServerScript(transport, kBase, "shuaxin.php", {"u", "p"}).outcome,
              ScriptOutcome::NetworkFailure);
    transport.answerBytes("shuaxin.php", std::string(1, '\0') + "junk");
    EXPECT_EQ(CallServerScript(transport, kBase, "shuaxin.php", {"u", "p"}).outcome,
              ScriptOutcome::NetworkFailure);
}

TEST(CallServerScript, AFieldHoldingTheSeparatorIsNeverSent) {
    testing::ScriptedTransport transport;
    transport.answer("xgmm.php", "成功");
    // A field holding "#<>#" would split into extra fields in the joined body, so the call refuses
    // before sending: no exchange is recorded and the answer stays empty.
    const ScriptResult result = CallServerScript(transport, kBase, "xgmm.php", {"u", "p#<>#x"});
    EXPECT_EQ(result.outcome, ScriptOutcome::FieldNotCarried);
    EXPECT_TRUE(result.answer.empty());
    EXPECT_TRUE(transport.exchanges().empty());
}

TEST(CallUnsignedScript, PostsTheFieldsWithoutASignature) {
    testing::ScriptedTransport transport;
    transport.answer("touxiang.php", "成功");
    const ScriptResult result =
        CallUnsignedScript(transport, kBase, "touxiang.php", {"user01", "pass", "/9j/4A=="});
    EXPECT_TRUE(result.answered());
    // The body is zb_ followed by the fields joined by the separator, with nothing appended after
    // the last field.
    EXPECT_EQ(transport.exchanges().front().body, "zb_#<>#user01#<>#pass#<>#/9j/4A==");
}

}  // namespace
}  // namespace velmora
