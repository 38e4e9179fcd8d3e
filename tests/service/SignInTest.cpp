// Daily sign-in and the sign-in mode.
#include <thread>

#include "ServiceFixture.h"

namespace velmora::service::testing {
namespace {

// Both helpers sign in as the named account with the demo password "demo1234"; SignIn also sends
// the terminal "PC".
class SignInTest : public ServiceTest {
protected:
    ServerResponse SignIn(const std::string& name) {
        return Call("qiandao.php", {name, "demo1234", "PC"}).answer;
    }
    ServerResponse Refresh(const std::string& name) {
        return Call("shuaxin.php", {name, "demo1234"}).answer;
    }
};

TEST_F(SignInTest, SignInPaysTheDailyAmountOnceADay) {
    const ServerResponse before = Refresh("zhuanye01");
    const ServerResponse answer = SignIn("zhuanye01");
    ASSERT_TRUE(answer.contains("成功")) << answer.text();
    ASSERT_EQ(answer.fieldCount(), 5u);
    // Field 2 is the credit after the sign-in, and field 3 is the amount paid for this level: 0.50
    // here.
    EXPECT_EQ(answer.field(2), "320.50");  // the credit account after the sign-in
    EXPECT_EQ(answer.field(3), "0.50");
    EXPECT_EQ(answer.field(5).size(), 19u);  // "2024-03-05 08:07:09"

    const ServerResponse after = Refresh("zhuanye01");
    EXPECT_EQ(after.field(11), "1");
    // Field 13 of the refresh answer holds one more sign-in than before, and field 16 shows
    // today's amount.
    EXPECT_EQ(after.count(13), before.count(13) + 1);
    EXPECT_EQ(after.field(16), "0.50");

    // A second sign-in on the same day is refused and leaves the credit at 320.50.
    const ServerResponse again = SignIn("zhuanye01");
    EXPECT_FALSE(again.contains("成功")) << again.text();
    EXPECT_EQ(Refresh("zhuanye01").field(7), "320.50");

    // One day later, the next sign-in pays again: 320.50 + 0.50 = 321.00.
    service().clock().advance(86400);
    EXPECT_EQ(SignIn("zhuanye01").field(2), "321.00");
}

TEST_F(SignInTest, BasicLevelCannotSignIn) {
    const ServerResponse answer = SignIn("putong01");
    EXPECT_TRUE(answer.is("当前级别不能签到")) << answer.text();
    EXPECT_EQ(store().FindAccount("putong01")->creditFen, 0);
}

// Eight clients sign the same account in at once, each through its own CurlTransport. Exactly one
// answer may hold "成功", and the credit grows by one daily amount of 120 fen.
TEST_F(SignInTest, ConcurrentSignInsPayOnce) {
    const std::int64_t creditBefore = store().FindAccount("biaozhun01")->creditFen;
    constexpr int kClients = 8;
    std::vector<std::string> answers(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([this, i, &answers] {
            CurlTransport transport;
            answers[i] = CallServerScript(transport, scriptUrl(""), "qiandao.php",
                                          {"biaozhun01", "demo1234", "PC"})
                             .answer.text();
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    int paid = 0;
    for (const std::string& answer : answers) {
        paid += answer.find("成功") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(paid, 1);
    const std::optional<Account> account = store().FindAccount("biaozhun01");
    EXPECT_EQ(account->creditFen, creditBefore + 120);
    // The summary for today counts 13 sign-ins, one of them the sign-in just paid, so the
    // concurrent requests stored no extra entries.
    EXPECT_EQ(store().SummariseSignIns(account->id, Clock::Day(service().clock().now())).count, 13);
}

// The cases run in order on the same accounts. An accepted answer has two fields and sets
// autoSignIn to whether the mode was "1". zhuanye01 may turn automatic signing off but not on.
TEST_F(SignInTest, SignInModeAnswers) {
    const struct {
        const char* name;
        const char* mode;
        bool accepted;
        const char* refusal;
    } cases[] = {
        {"zhuanye01", "1", false, "您没有自动签到功能权限"},
        {"putong01", "1", false, "您没有自动签到功能权限"},
        {"zhuanye01", "0", true, ""},
        {"biaozhun01", "1", true, ""},
        {"biaozhun01", "0", true, ""},
        {"biaozhun01", "2", false, "参数错误"},
        {"biaozhun01", "", false, "参数错误"},
    };
    for (const auto& c : cases) {
        const ServerResponse answer = Call("moshi.php", {c.name, "demo1234", c.mode}).answer;
        if (c.accepted) {
            EXPECT_EQ(answer.fieldCount(), 2u) << c.name << " " << c.mode;
            EXPECT_EQ(store().FindAccount(c.name)->autoSignIn, std::string(c.mode) == "1");
        } else {
            EXPECT_TRUE(answer.is(c.refusal)) << c.name << " " << c.mode << ": " << answer.text();
        }
    }
}

TEST_F(SignInTest, AutomaticModeIsShownAtLogin) {
    ASSERT_EQ(Call("moshi.php", {"biaozhun01", "demo1234", "1"}).answer.fieldCount(), 2u);
    // 07:30, before nine: field 18 shows the automatic mode and field 17 shows that there is no
    // sign-in yet today.
    MoveClockToNext(7);
    const ServerResponse early = Login("biaozhun01", "demo1234");
    EXPECT_EQ(early.field(18), "1");
    EXPECT_EQ(early.field(17), "0");  // not yet signed: "今日9点前将自动签到领取"
}

TEST_F(SignInTest, AutomaticSignInIsMadeFromNineOn) {
    // At 08:30, dingzhi01 has not signed in yet, although no moshi.php call is made here. After
    // one hour, at 09:30, the login finds the automatic sign-in made. It paid 1.80, or 180 fen,
    // and was stored with mode "自动".
    MoveClockToNext(8);
    EXPECT_EQ(Refresh("dingzhi01").field(11), "0");
    const std::int64_t credit = store().FindAccount("dingzhi01")->creditFen;
    service().clock().advance(3600);  // 09:30
    const ServerResponse login = Login("dingzhi01", "demo1234");
    EXPECT_EQ(login.field(17), "1");
    EXPECT_EQ(login.field(29), "1.80");
    EXPECT_EQ(store().FindAccount("dingzhi01")->creditFen, credit + 180);
    EXPECT_EQ(store().SignIns(store().FindAccount("dingzhi01")->id).front().mode, "自动");
    // Already done: a manual one is refused.
    EXPECT_FALSE(SignIn("dingzhi01").contains("成功"));
}

}  // namespace
}  // namespace velmora::service::testing
