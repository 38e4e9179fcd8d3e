// Password guessing: wrong login and payment passwords are counted per account and per client
// address; past the limit further guesses are refused unchecked, with the lock's length in the
// answer, for a time that grows with each lock; the owner's password works again after it.
#include "ServiceFixture.h"

#include "rules/GuessThrottle.h"

namespace velmora::service::testing {
namespace {

class PasswordGuessTest : public ServiceTest {
protected:
    void SetUp() override {}

    // The service's own numbers (5 an account, 20 an address, 15 minutes) unless changed.
    void Start(const GuessLimits& limits = GuessLimits()) {
        outboxFile_ = ::testing::TempDir() + "velmora-guess-outbox.txt";
        ServiceOptions options = TestOptions();
        options.guesses = limits;
        service_ = std::make_unique<Service>(options, console_);
        std::string error;
        ASSERT_TRUE(service_->Start(error)) << error;
    }

    std::string LoginAnswer(const std::string& name, const std::string& password) {
        return Login(name, password).text();
    }

    std::string Withdraw(const std::string& payment) {
        return Call("tixian.php", {"zhuanye01", "demo1234", payment, "100"}).answer.text();
    }
};

TEST_F(PasswordGuessTest, AnAccountIsLockedAfterFiveWrongPasswordsForAGrowingTime) {
    GuessLimits limits;
    limits.perAddress = 1000;  // the account's own count alone
    Start(limits);
    const struct {
        const char* what;
        int wrongGuesses;
        std::int64_t wait;  // seconds on the service clock before the owner tries again
        bool ownerGetsIn;
        const char* answer;  // to the owner, when refused
    } cases[] = {
        {"four wrong guesses leave it open", 4, 0, true, ""},
        {"the fifth locks it for 15 minutes", 5, 0, false, "密码错误次数过多，请15分钟后再试"},
        {"still locked in its last minute", 5, 840, false, "密码错误次数过多，请1分钟后再试"},
        {"open again when the window has passed", 5, 900, true, ""},
        {"the next lock lasts twice as long", 5, 0, false, "密码错误次数过多，请30分钟后再试"},
        {"and is over after it", 5, 1800, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.wrongGuesses; ++i) {
            const std::string answer = LoginAnswer("zhuanye01", "wrong" + std::to_string(i));
            EXPECT_TRUE(answer == "登录失败" || answer.starts_with("密码错误次数过多")) << answer;
        }
        service().clock().advance(c.wait);
        const std::string answer = LoginAnswer("zhuanye01", "demo1234");
        if (c.ownerGetsIn) {
            EXPECT_TRUE(answer.starts_with("登录成功")) << answer;
        } else {
            EXPECT_EQ(answer, c.answer);
        }
    }
}

TEST_F(PasswordGuessTest, ALockedAccountRefusesEveryScriptAndOthersStayOpen) {
    Start();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Withdraw("wrong" + std::to_string(i)), "失败");
    }
    const std::string locked = "密码错误次数过多，请15分钟后再试";
    // Wrong payment passwords lock the account's logins too, and the right one is not checked.
    EXPECT_EQ(Withdraw("pay123456"), locked);
    EXPECT_EQ(LoginAnswer("zhuanye01", "demo1234"), locked);
    EXPECT_EQ(Call("shuaxin.php", {"zhuanye01", "demo1234"}).answer.text(), locked);
    EXPECT_TRUE(CanLogIn("qijian01", "demo1234"));
    // The answer is no success to the client.
    EXPECT_EQ(locked.find("成功"), std::string::npos);
}

TEST_F(PasswordGuessTest, OneAddressGuessingAcrossAccountsIsLockedToo) {
    Start();
    // Twenty wrong passwords spread over names, none more than four for one account.
    const std::vector<std::string> names = {"putong01", "zhuanye01", "biaozhun01", "dingzhi01",
                                            "nosuchuser"};
    for (int i = 0; i < 20; ++i) {
        LoginAnswer(names[static_cast<std::size_t>(i) % names.size()], "wrong");
    }
    EXPECT_EQ(LoginAnswer("qijian01", "demo1234"), "密码错误次数过多，请15分钟后再试");
    service().clock().advance(900);
    EXPECT_TRUE(CanLogIn("qijian01", "demo1234"));
}

TEST_F(PasswordGuessTest, TheRightPasswordStartsTheAccountsCountAgain) {
    Start();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) {
            LoginAnswer("zhuanye01", "wrong");
        }
        EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234")) << "round " << round;
    }
}

TEST(GuessThrottleWord, MinutesAreRoundedUp) {
    const struct {
        std::int64_t seconds;
        const char* word;
    } cases[] = {
        {1, "密码错误次数过多，请1分钟后再试"},        {60, "密码错误次数过多，请1分钟后再试"},
        {61, "密码错误次数过多，请2分钟后再试"},       {900, "密码错误次数过多，请15分钟后再试"},
        {86400, "密码错误次数过多，请1440分钟后再试"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GuessThrottle::LockedWord(c.seconds), c.word) << c.seconds;
    }
}

}  // namespace
}  // namespace velmora::service::testing
