// Repeat password checks: a password the slow hash accepted a short while ago is checked by its
// kept digest; anything else (a wrong password, a rewritten hash, an old digest) by the slow
// hash again.
#include <atomic>
#include <functional>
#include <regex>
#include <thread>

#include "ServiceFixture.h"
#include "rules/PasswordCache.h"
#include "rules/PasswordHash.h"

namespace velmora::service::testing {
namespace {

using Secret = PasswordCache::Secret;

// Every check time in these tests is an offset from this one value, so only the differences
// between times matter.
constexpr std::int64_t kStart = 1'700'000'000;

// A cache whose slow check counts its calls; a stored hash is "hash:" and the password.
class PasswordCacheTest : public ::testing::Test {
protected:
    // The fake slow check accepts a secret only when the stored text equals this form of it, so a
    // test can "rewrite" a hash by passing Stored of another password.
    static std::string Stored(std::string_view password) { return "hash:" + std::string(password); }

    // Forwards to the fixture's cache, whose slow check bumps slowChecks_, so a test can tell a
    // digest hit (count unchanged) from a slow check (count plus one).
    bool Verify(std::int64_t account, Secret kind, std::string_view secret, std::string_view stored,
                std::int64_t at) {
        return cache_.Verify(account, kind, secret, stored, at);
    }

    // Atomic because the concurrent test runs the slow check from eight threads at once.
    std::atomic<int> slowChecks_{0};
    // Members are initialised in declaration order, so slowChecks_ exists before this lambda,
    // which captures this, can ever run.
    PasswordCache cache_{[this](std::string_view secret, std::string_view stored) {
        ++slowChecks_;
        return stored == Stored(secret);
    }};
};

TEST_F(PasswordCacheTest, RepeatChecksWithinTheLifetimeSkipTheSlowHash) {
    // The first accepted check pays the slow hash once and leaves a kept digest for account 1,
    // Login.
    EXPECT_TRUE(Verify(1, Secret::Login, "demo1234", Stored("demo1234"), kStart));
    EXPECT_EQ(slowChecks_, 1);
    EXPECT_TRUE(Verify(1, Secret::Login, "demo1234", Stored("demo1234"), kStart + 1));
    EXPECT_TRUE(
        Verify(1, Secret::Login, "demo1234", Stored("demo1234"), kStart + 599));  // still fresh
    EXPECT_EQ(slowChecks_, 1);
    // Three accepted checks of the same account, kind and password share one entry.
    EXPECT_EQ(cache_.size(), 1u);
}

TEST_F(PasswordCacheTest, WrongPasswordNeverMatchesAndPaysTheSlowHash) {
    ASSERT_TRUE(Verify(1, Secret::Login, "demo1234", Stored("demo1234"), kStart));
    // One extra character, one fewer, empty and a case change: each differs from the kept password
    // and must be judged by the slow hash.
    for (const char* wrong : {"demo12345", "demo123", "", "DEMO1234"}) {
        const int before = slowChecks_;
        EXPECT_FALSE(Verify(1, Secret::Login, wrong, Stored("demo1234"), kStart + 1)) << wrong;
        // Each wrong guess costs exactly one slow check, even while a right digest is kept.
        EXPECT_EQ(slowChecks_, before + 1) << wrong;
    }
    // The right one is still served from its digest: a wrong one does not push it out.
    const int before = slowChecks_;
    EXPECT_TRUE(Verify(1, Secret::Login, "demo1234", Stored("demo1234"), kStart + 2));
    EXPECT_EQ(slowChecks_, before);
}

// After one accepted check, each of these makes the slow hash decide again, with this result.
TEST_F(PasswordCacheTest, TheSlowHashDecidesAgainWhenTheDigestNoLongerHolds) {
    // Each row names what happens after the priming check, the check then made, and whether it
    // must be accepted.
    const struct {
        const char* what;
        std::function<void(PasswordCache&)> meanwhile;
        std::int64_t account;
        Secret kind;
        const char* secret;
        std::string stored;
        std::int64_t at;
        bool accepted;
    } cases[] = {
        {"the lifetime has passed",
         {},
         1,
         Secret::Login,
         "demo1234",
         Stored("demo1234"),
         kStart + PasswordCache::LifetimeSeconds,
         true},
        {"the clock reads before the check",
         {},
         1,
         Secret::Login,
         "demo1234",
         Stored("demo1234"),
         kStart - 1,
         true},
        {"the stored hash was rewritten: the old password",
         {},
         1,
         Secret::Login,
         "demo1234",
         Stored("newpass1"),
         kStart + 1,
         false},
        {"the stored hash was rewritten: the new password",
         {},
         1,
         Secret::Login,
         "newpass1",
         Stored("newpass1"),
         kStart + 1,
         true},
        {"forgotten after a change", [](PasswordCache& cache) { cache.Forget(1); }, 1,
         Secret::Login, "demo1234", Stored("demo1234"), kStart + 1, true},
        {"payment passwords are kept apart",
         {},
         1,
         Secret::Payment,
         "demo1234",
         Stored("demo1234"),
         kStart + 1,
         true},
        {"another account", {}, 2, Secret::Login, "demo1234", Stored("demo1234"), kStart + 1, true},
    };
    // Each row gets a fresh cache so an earlier row's entry or Forget cannot leak into it;
    // slowChecks_ is shared, so each row compares against its own starting count.
    for (const auto& c : cases) {
        // The same counting check as the fixture's, bound to the row's own cache.
        PasswordCache::SlowCheck counting = [this](std::string_view secret,
                                                   std::string_view stored) {
            ++slowChecks_;
            return stored == Stored(secret);
        };
        PasswordCache cache(counting);
        // Primes an entry for account 1, Login, at kStart, which every row then steps around in
        // one way.
        ASSERT_TRUE(cache.Verify(1, Secret::Login, "demo1234", Stored("demo1234"), kStart));
        // The std::function is empty in every row but the Forget one, so only that row changes the
        // cache in between.
        if (c.meanwhile) {
            c.meanwhile(cache);
        }
        const int before = slowChecks_;
        // With Stored("newpass1") the old password no longer matches the stored text, so it is
        // refused; the new one is accepted.
        EXPECT_EQ(cache.Verify(c.account, c.kind, c.secret, c.stored, c.at), c.accepted) << c.what;
        // Every row, accepted or refused, must reach the slow hash exactly once.
        EXPECT_EQ(slowChecks_, before + 1) << c.what;
    }
}

TEST_F(PasswordCacheTest, ConcurrentChecksOfRightAndWrongPasswords) {
    std::atomic<int> wrongAnswers{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop variable changes while threads run; the rest is
        // shared by reference.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                // Accounts 1 to 3; for example t=2, i=4 gives 1 + 6 % 3 = 1.
                const std::int64_t account = 1 + (i + t) % 3;
                const Secret kind = (i % 2 == 0) ? Secret::Login : Secret::Payment;
                // One try in five is a guess: t=0, i=5 gives 5 % 5 == 0, so the secret is "guess"
                // and must be refused.
                const bool right = (i + t) % 5 != 0;
                const std::string secret = right ? "pass" + std::to_string(account) : "guess";
                const bool accepted =
                    Verify(account, kind, secret, Stored("pass" + std::to_string(account)),
                           kStart + i / 100);
                if (accepted != right) {
                    ++wrongAnswers;
                }
                // At i = 0, 97, 194 and so on each thread drops an account's entries while others
                // may be reading them.
                if (i % 97 == 0) {
                    cache_.Forget(account);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrongAnswers, 0);
    // Three accounts times two kinds allow at most six kept entries, whatever the interleaving.
    EXPECT_LE(cache_.size(), 6u);
}

// The real hash, through the service: a password kept after its check stops opening the account
// once it is changed, whatever changed it.
class PasswordChangeTest : public ServiceTest {
protected:
    std::string Order(const std::string& user, const std::string& password,
                      const std::string& payment) {
        // The third field is the payment password; the rest describe one phone credit order.
        return Call("chongzhijiekou.php",
                    {user, password, payment, "话费充值", "13800138000", "100", "98.5"})
            .answer.text();
    }
};

TEST_F(PasswordChangeTest, RepeatLoginsAndWrongPasswordsWithTheRealHash) {
    EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234"));
    EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234"));
    // The refresh script checks the login password through the same kept digest.
    EXPECT_EQ(Call("shuaxin.php", {"zhuanye01", "demo1234"}).answer.field(1), "刷新成功");
    EXPECT_FALSE(CanLogIn("zhuanye01", "demo12345"));
    EXPECT_FALSE(CanLogIn("zhuanye01", "demo123"));
    EXPECT_FALSE(CanLogIn("qijian01", "pay123456"));  // another account's, another kind
    EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234"));
}

TEST_F(PasswordChangeTest, ChangedLoginPasswordInvalidatesTheKeptOne) {
    ASSERT_TRUE(CanLogIn("zhuanye01", "demo1234"));
    // The change script takes the old password and the new one.
    ASSERT_EQ(Call("xgmm.php", {"zhuanye01", "demo1234", "newpass1"}).answer.text(), "成功");
    EXPECT_FALSE(CanLogIn("zhuanye01", "demo1234"));
    EXPECT_EQ(Call("shuaxin.php", {"zhuanye01", "demo1234"}).answer.text(), "用户名或密码错误");
    EXPECT_TRUE(CanLogIn("zhuanye01", "newpass1"));
    EXPECT_TRUE(CanLogIn("zhuanye01", "newpass1"));
}

TEST_F(PasswordChangeTest, ChangedPaymentPasswordInvalidatesTheKeptOne) {
    // "成功" is six bytes in UTF-8, so this tests only the answer's start; more follows it.
    ASSERT_EQ(Order("qijian01", "demo1234", "pay123456").substr(0, 6), "成功");
    ASSERT_EQ(Call("xgzfmm.php", {"qijian01", "demo1234", "pay123456", "pay654321"}).answer.text(),
              "成功");
    // The payment password kept from the first order no longer opens it.
    EXPECT_EQ(Order("qijian01", "demo1234", "pay123456"), "失败");
    EXPECT_EQ(Order("qijian01", "demo1234", "pay654321").substr(0, 6), "成功");
    EXPECT_TRUE(CanLogIn("qijian01", "demo1234"));  // the login password is still the same
}

// A hash rewritten behind the scripts' back (no Forget) is noticed all the same.
TEST_F(PasswordChangeTest, HashRewrittenInTheStoreInvalidatesTheKeptOne) {
    ASSERT_TRUE(CanLogIn("dingzhi01", "demo1234"));
    const Account account = AccountNamed("dingzhi01");
    ASSERT_TRUE(
        store().ReplacePasswordHash(account.id, account.passwordHash, HashSecret("other999")));
    EXPECT_FALSE(CanLogIn("dingzhi01", "demo1234"));
    EXPECT_TRUE(CanLogIn("dingzhi01", "other999"));
}

TEST_F(PasswordChangeTest, RecoveredPasswordsInvalidateTheKeptOnes) {
    ASSERT_TRUE(CanLogIn("zhuanye01", "demo1234"));
    ASSERT_EQ(Order("zhuanye01", "demo1234", "pay123456").substr(0, 6), "成功");
    // The recovery window's picture, its code set to a known one.
    std::string headers;
    // The fetch of the picture sets a session cookie, whose 32-hex-digit id the regex takes from
    // the headers.
    Fetch(scriptUrl("zhyzm.php"), &headers);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(headers, match, std::regex("PHPSESSID=([0-9a-f]{32})")));
    // Stores the code under that session with an end time 300 seconds after now.
    store().SaveCaptcha(match[1].str(), "ABC234", service().clock().now() + 300,
                        service().clock().now());
    // Recovery by name, mobile number and the known code.
    ASSERT_EQ(Call("zhmm.php", {"zhuanye01", "13912345678", "ABC234"}).answer.text(), "成功");
    EXPECT_FALSE(CanLogIn("zhuanye01", "demo1234"));
    // The transfer script also refuses the kept old password after recovery.
    EXPECT_EQ(Call("zhuanru.php", {"zhuanye01", "demo1234", "60"}).answer.text(), "登录失败");
}

TEST_F(PasswordChangeTest, CheckAfterTheLifetimeStillAcceptsTheRightPassword) {
    // Freezing the clock makes advance move the service's time by exactly the given seconds.
    service().clock().freeze();
    ASSERT_TRUE(CanLogIn("biaozhun01", "demo1234"));
    // One second past the lifetime, so the kept digest no longer holds and the slow hash decides.
    service().clock().advance(PasswordCache::LifetimeSeconds + 1);
    EXPECT_TRUE(CanLogIn("biaozhun01", "demo1234"));
    EXPECT_FALSE(CanLogIn("biaozhun01", "demo4321"));
}

}  // namespace
}  // namespace velmora::service::testing
