// Login, refresh, logout and the password changes, over real signed requests.
#include <atomic>
#include <thread>

#include "ServiceFixture.h"
#include "protocol/Version.h"
#include "rules/ServiceLevels.h"
#include "scripts/Answer.h"

namespace velmora::service::testing {
namespace {

// Each case's whole answer must equal its expected text. The "version checked first" case sends a
// short version with a wrong password and still gets the version refusal, so the version is
// checked before the password. An upper-cased name counts as an unknown user.
TEST_F(ServiceTest, LoginAnswerWords) {
    const struct {
        const char* name;
        std::vector<std::string> fields;
        const char* expected;  // whole answer, or the marker a success contains
    } cases[] = {
        {"older version", {"qijian01", "demo1234", "2.34", "PC"}, "版本不正确"},
        {"empty version", {"qijian01", "demo1234", "", "PC"}, "版本不正确"},
        {"version checked first", {"qijian01", "wrong", "2.3", "PC"}, "版本不正确"},
        {"wrong password", {"qijian01", "demo12345", std::string(ClientVersion), "PC"}, "登录失败"},
        {"unknown user", {"nobody99", "demo1234", std::string(ClientVersion), "PC"}, "登录失败"},
        {"name in another case",
         {"QIJIAN01", "demo1234", std::string(ClientVersion), "PC"},
         "登录失败"},
        {"empty password", {"qijian01", "", std::string(ClientVersion), "PC"}, "登录失败"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Call("denglu.php", c.fields).answer.is(c.expected)) << c.name;
    }
    // A correct login is only required to contain the success marker, because the account fields
    // follow it in the answer.
    EXPECT_TRUE(Login("qijian01", "demo1234").contains("登录成功"));
}

// Fields are numbered from 1 and compared with the seeded qijian01 account. Field 30 is read back
// from the store rather than fixed. Field 19's count must match the 30 seeded history entries.
TEST_F(ServiceTest, LoginAnswerCarriesTheThirtySixAccountFields) {
    const ServerResponse answer = Login("qijian01", "demo1234");
    ASSERT_EQ(answer.fieldCount(), 36u) << answer.text();
    const std::optional<Account> account = store().FindAccount("qijian01");
    ASSERT_TRUE(account);
    EXPECT_NE(answer.field(1).find("登录成功"), std::string::npos);
    EXPECT_EQ(answer.field(2), "qijian01");
    EXPECT_EQ(answer.field(3), "企业旗舰版");
    EXPECT_EQ(answer.field(4), "12000.00");
    EXPECT_EQ(answer.field(5), "120.00");
    EXPECT_EQ(answer.field(7), "8888.00");
    EXPECT_EQ(answer.field(9), "陈静");
    EXPECT_EQ(answer.field(10), "13312345678");
    EXPECT_EQ(answer.field(11), "中国建设银行");
    EXPECT_EQ(answer.field(12), "6217001234567890122");
    EXPECT_EQ(answer.field(14), "1");  // sign-in open at this level
    EXPECT_EQ(answer.field(18), "0");  // manual mode
    EXPECT_EQ(answer.count(19), 30);   // the seeded history
    EXPECT_EQ(answer.field(21), "上海浦东支行");
    EXPECT_NE(answer.field(23).find('#'), std::string::npos);  // two voucher codes
    EXPECT_EQ(answer.field(24), "998");
    EXPECT_NE(answer.field(25), "无");
    EXPECT_EQ(answer.field(29), "2.60");  // today's claimable amount
    EXPECT_EQ(answer.field(30), account->registeredOn);
    EXPECT_EQ(answer.field(33), "0");  // no avatar uploaded
    EXPECT_EQ(answer.field(34), "诚信经营，服务至上");
    EXPECT_EQ(answer.field(35), "林经理");
    EXPECT_EQ(answer.field(36), "800066666");
}

TEST_F(ServiceTest, NewAccountLoginStillHasThirtySixFields) {
    // Empty card, remark, arrival time, task codes and mood must not shorten the answer.
    AddAccount("fresh001", "pass1234", "paypass1", BasicLevel);
    const ServerResponse answer = Login("fresh001", "pass1234");
    ASSERT_EQ(answer.fieldCount(), 36u) << answer.text();
    EXPECT_EQ(answer.field(3), "个人普通版");
    // A basic account with no money gets "0.00", not an empty field, in each of fields 4 to 8.
    for (int field = 4; field <= 8; ++field) {
        EXPECT_EQ(answer.field(field), "0.00") << field;
    }
    EXPECT_EQ(answer.field(12), "");
    EXPECT_EQ(answer.field(14), "0");  // no sign-in at the basic level
    EXPECT_EQ(answer.field(29), "0.00");
    EXPECT_EQ(answer.field(32), "无");
    EXPECT_EQ(answer.field(36), "无");
}

// The refresh answer is checked against biaozhun01's seeded values; it has 16 fields, against the
// login's 36.
TEST_F(ServiceTest, RefreshAnswerCarriesTheRefreshedFields) {
    const ServerResponse answer = Call("shuaxin.php", {"biaozhun01", "demo1234"}).answer;
    ASSERT_EQ(answer.fieldCount(), 16u) << answer.text();
    EXPECT_NE(answer.field(1).find("刷新成功"), std::string::npos);
    EXPECT_EQ(answer.field(2), "biaozhun01");
    EXPECT_EQ(answer.field(3), "企业标准版");
    EXPECT_EQ(answer.field(4), "5600.00");
    EXPECT_EQ(answer.field(5), "45.00");
    EXPECT_EQ(answer.field(6), "500.00");
    EXPECT_EQ(answer.field(7), "1200.00");
    EXPECT_EQ(answer.field(9), "1");
    EXPECT_EQ(answer.field(11), "0");
    EXPECT_EQ(answer.field(12), "0");
    EXPECT_EQ(answer.count(13), 12);
    EXPECT_NE(answer.field(15), "");  // a withdrawal is pending
    EXPECT_EQ(answer.field(16), "1.20");
}

// Logout answers exactly "成功", with nothing after it.
TEST_F(ServiceTest, LogoutAnswersSuccess) {
    EXPECT_TRUE(Call("zx.php", {"zhuanye01", "demo1234"}).answer.is("成功"));
}

// Every script that acts on an account checks the password it carries.
TEST_F(ServiceTest, EveryAccountScriptRefusesAWrongPassword) {
    const struct {
        const char* script;
        std::vector<std::string> fields;
        bool isSigned;
    } cases[] = {
        {"denglu.php", {"biaozhun01", "bad", std::string(ClientVersion), "PC"}, true},
        {"shuaxin.php", {"biaozhun01", "bad"}, true},
        {"zx.php", {"biaozhun01", "bad"}, true},
        {"xgmm.php", {"biaozhun01", "bad", "newpass1"}, true},
        {"xgzfmm.php", {"biaozhun01", "bad", "pay123456", "newpay123"}, true},
        {"qiandao.php", {"biaozhun01", "bad", "PC"}, true},
        {"moshi.php", {"biaozhun01", "bad", "1"}, true},
        {"touxiang.php", {"biaozhun01", "bad", ""}, false},
    };
    // touxiang.php is called unsigned and the others signed. Each refusal must still be answered,
    // must contain no "成功" anywhere, and must have at most one field, so it carries no account
    // fields.
    for (const auto& c : cases) {
        const ScriptResult result =
            c.isSigned ? Call(c.script, c.fields) : CallUnsigned(c.script, c.fields);
        ASSERT_TRUE(result.answered()) << c.script;
        EXPECT_EQ(result.answer.text().find("成功"), std::string::npos)
            << c.script << ": " << result.answer.text();
        EXPECT_LE(result.answer.fieldCount(), 1u) << c.script;
    }
    // After every refusal the account is as seeded: both passwords still work, the credit is
    // 120000 fen, automatic sign-in is still off and there is no avatar.
    const std::optional<Account> account = store().FindAccount("biaozhun01");
    EXPECT_TRUE(CanLogIn("biaozhun01", "demo1234"));
    EXPECT_TRUE(PaymentPasswordIs("biaozhun01", "pay123456"));
    EXPECT_EQ(account->creditFen, 120000);
    EXPECT_FALSE(account->autoSignIn);
    EXPECT_FALSE(store().HasAvatar(account->id));
}

// The four refused passwords are: three letters, one with an upper-case letter, twenty-one
// letters, and non-ASCII text. None of them changes the login password.
TEST_F(ServiceTest, LoginPasswordChange) {
    const struct {
        const char* newPassword;
        const char* expected;
    } refusals[] = {
        {"abc", "新密码格式不正确"},
        {"Abcd1234", "新密码格式不正确"},
        {"abcdefghijklmnopqrstu", "新密码格式不正确"},
        {"密码密码", "新密码格式不正确"},
    };
    for (const auto& c : refusals) {
        EXPECT_TRUE(
            Call("xgmm.php", {"zhuanye01", "demo1234", c.newPassword}).answer.is(c.expected))
            << c.newPassword;
    }
    EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234"));

    // A change replaces only the login password: the old one stops working, the new one works, and
    // the payment password stays as it was.
    EXPECT_TRUE(Call("xgmm.php", {"zhuanye01", "demo1234", "newpass1"}).answer.is("成功"));
    EXPECT_FALSE(CanLogIn("zhuanye01", "demo1234"));
    EXPECT_TRUE(CanLogIn("zhuanye01", "newpass1"));
    EXPECT_TRUE(PaymentPasswordIs("zhuanye01", "pay123456"));
    // Stored as a salted hash, never as the text.
    EXPECT_EQ(store().FindAccount("zhuanye01")->passwordHash.find("newpass1"), std::string::npos);
}

TEST_F(ServiceTest, PaymentPasswordChange) {
    // The refusals, in order, are a wrong current payment password, a five-letter new one, and a
    // new one equal to the login password. After all three, the payment password is unchanged; the
    // successful change then moves only the payment password.
    EXPECT_TRUE(
        Call("xgzfmm.php", {"zhuanye01", "demo1234", "wrongpay1", "newpay123"}).answer.is("失败"));
    EXPECT_TRUE(Call("xgzfmm.php", {"zhuanye01", "demo1234", "pay123456", "short"})
                    .answer.is("新支付密码格式不正确"));
    EXPECT_TRUE(Call("xgzfmm.php", {"zhuanye01", "demo1234", "pay123456", "demo1234"})
                    .answer.is("支付密码不能与登录密码相同"));
    EXPECT_TRUE(PaymentPasswordIs("zhuanye01", "pay123456"));

    EXPECT_TRUE(
        Call("xgzfmm.php", {"zhuanye01", "demo1234", "pay123456", "newpay123"}).answer.is("成功"));
    EXPECT_TRUE(PaymentPasswordIs("zhuanye01", "newpay123"));
    EXPECT_FALSE(PaymentPasswordIs("zhuanye01", "pay123456"));
    EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234"));
}

// Six clients race to change the same password, each on its own thread with its own transport.
// Each thread writes only its own slot of answers, and every join finishes before any slot is
// read.
TEST_F(ServiceTest, ConcurrentPasswordChangesLeaveExactlyOneWinner) {
    constexpr int kClients = 6;
    std::vector<std::string> answers(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([this, i, &answers] {
            CurlTransport transport;
            answers[i] = CallServerScript(transport, scriptUrl(""), "xgmm.php",
                                          {"dingzhi01", "demo1234", "racer" + std::to_string(i)})
                             .answer.text();
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    // Exactly one client may be told "成功", and the seeded password must stop working for everyone.
    int winners = 0;
    for (int i = 0; i < kClients; ++i) {
        const bool won = answers[i] == "成功";
        winners += won ? 1 : 0;
        // The password a client was told it set is the one that works, and no other.
        EXPECT_EQ(CanLogIn("dingzhi01", "racer" + std::to_string(i)), won) << i;
    }
    EXPECT_EQ(winners, 1);
    EXPECT_FALSE(CanLogIn("dingzhi01", "demo1234"));
}

}  // namespace
}  // namespace velmora::service::testing
