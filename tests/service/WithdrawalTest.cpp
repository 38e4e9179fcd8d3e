// tixian.php: a withdrawal moves funds to the withdrawing funds at once and leaves the account at
// its arrival time, driven here by the service clock.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "ServiceFixture.h"
#include "rules/Money.h"
#include "rules/Withdrawals.h"

namespace velmora::service::testing {
namespace {

// Payment password passed as the third argument of every successful tixian.php call here; the
// wrong-password cases below differ from it by one added digit.
constexpr const char* kPay = "pay123456";
constexpr const char* kCard = "6217001234567893";  // 建设银行, a savings card

constexpr const char* kPendingText =
    "为了您的账户资金安全,一个账户同时只能进行一笔资金提现,请等待您账户中上一提现订单处理完成后再次"
    "提交";

// Fixture on top of ServiceTest whose helpers call the service's scripts as a client would and
// read the results straight from the store.
class WithdrawalTest : public ServiceTest {
protected:
    // Sends the four tixian.php arguments in their order (user, login password "demo1234", payment
    // password, amount) and returns only the answer's text, so callers compare whole answers.
    std::string Withdraw(const std::string& user, const std::string& amount,
                         const std::string& payment = kPay) {
        return Call("tixian.php", {user, "demo1234", payment, amount}).answer.text();
    }

    // Looks the account up by name first because the store keys withdrawals by account id.
    std::vector<velmora::service::Withdrawal> WithdrawalsOf(const std::string& name) {
        return store().WithdrawalsOf(AccountNamed(name).id);
    }
};

// The moment of a local date and time.
std::int64_t LocalMoment(int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

TEST(WithdrawalArrivalTest, ArrivesAtSixInTheEveningOfTheNextWorkingDay) {
    // By this table Saturday and Sunday are skipped, the arrival is always 18:00 whatever the hour
    // asked, and New Year's Day counts as a working day.
    const struct {
        int year, month, day, hour, minute;  // asked for then (local time)
        const char* arrival;
    } cases[] = {
        {2024, 3, 4, 10, 0, "2024-03-05 18:00"},    // Monday
        {2024, 3, 4, 0, 0, "2024-03-05 18:00"},     // Monday, just after midnight
        {2024, 3, 7, 23, 59, "2024-03-08 18:00"},   // Thursday
        {2024, 3, 8, 9, 30, "2024-03-11 18:00"},    // Friday
        {2024, 3, 8, 19, 0, "2024-03-11 18:00"},    // Friday evening
        {2024, 3, 9, 12, 0, "2024-03-11 18:00"},    // Saturday
        {2024, 3, 10, 23, 59, "2024-03-11 18:00"},  // Sunday
        {2024, 5, 31, 10, 0, "2024-06-03 18:00"},   // Friday at the end of a month
        {2024, 12, 31, 10, 0, "2025-01-01 18:00"},  // Tuesday at the end of a year
        {2024, 2, 28, 10, 0, "2024-02-29 18:00"},   // Wednesday before a leap day
    };
    for (const auto& c : cases) {
        const WithdrawalArrival arrival =
            NextWorkingDayArrival(LocalMoment(c.year, c.month, c.day, c.hour, c.minute));
        EXPECT_EQ(arrival.text, c.arrival) << c.month << "-" << c.day;
        // The expected moment is rebuilt from the expected text: "2024-03-05 18:00" gives year
        // substr(0,4)=2024, month substr(5,2)=03, day substr(8,2)=05, then 18:00 local.
        const std::string text = c.arrival;
        EXPECT_EQ(arrival.at,
                  LocalMoment(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)),
                              std::stoi(text.substr(8, 2)), 18, 0))
            << c.arrival;
    }
}

TEST_F(WithdrawalTest, RefusalsChangeNothing) {
    // 4000000 fen is enough for the largest allowed amount, 15000 fen lets a one-fen-over case be
    // built (150.01).
    AddFundedAccount("rich0001", 4000000, 0, kCard);
    AddFundedAccount("poor0001", 15000, 0, kCard);
    // Each case is a refusal whose answer text must match exactly; the order of the rows also pins
    // the order of checks, such as the payment password being checked before the missing card and
    // the pending withdrawal before the funds.
    const struct {
        const char* name;
        const char* user;
        const char* password;
        const char* payment;
        const char* amount;
        const char* expected;
    } cases[] = {
        {"wrong login password", "rich0001", "demo12345", kPay, "100", "登录失败"},
        {"wrong payment password", "rich0001", "demo1234", "pay1234567", "100", "失败"},
        {"payment password before the card", "putong01", "demo1234", "pay000000", "100", "失败"},
        {"no card bound", "putong01", "demo1234", kPay, "100",
         "您尚未绑定提现银行卡,请先进行银行卡绑定"},
        {"zero", "rich0001", "demo1234", kPay, "0", "提现金额填写有误"},
        {"negative", "rich0001", "demo1234", kPay, "-100", "提现金额填写有误"},
        {"three decimals", "rich0001", "demo1234", kPay, "100.001", "提现金额填写有误"},
        {"empty", "rich0001", "demo1234", kPay, "", "提现金额填写有误"},
        {"letters", "rich0001", "demo1234", kPay, "一百", "提现金额填写有误"},
        {"one fen below the minimum", "rich0001", "demo1234", kPay, "99.99",
         "提现金额不能小于100元"},
        {"one fen above the maximum", "rich0001", "demo1234", kPay, "30000.01",
         "单次提现金额不能大于3万元"},
        {"one fen above the funds", "poor0001", "demo1234", kPay, "150.01",
         "提现金额不能大于账户资金"},
        // The demo account biaozhun01 has a withdrawal pending, and 5600.00 funds.
        {"another one pending", "biaozhun01", "demo1234", kPay, "100", kPendingText},
        {"pending before above the funds", "biaozhun01", "demo1234", kPay, "20000", kPendingText},
    };
    // Snapshots taken before any call so the loop below can prove no refusal moved funds,
    // withdrawing funds or the arrival text.
    std::vector<Account> before;
    for (const char* name : {"rich0001", "poor0001", "putong01", "biaozhun01"}) {
        before.push_back(AccountNamed(name));
    }
    for (const auto& c : cases) {
        EXPECT_EQ(Call("tixian.php", {c.user, c.password, c.payment, c.amount}).answer.text(),
                  c.expected)
            << c.name;
    }
    for (const Account& account : before) {
        const Account after = AccountNamed(account.name);
        EXPECT_EQ(after.fundsFen, account.fundsFen) << account.name;
        EXPECT_EQ(after.withdrawingFen, account.withdrawingFen) << account.name;
        EXPECT_EQ(after.withdrawalArrival, account.withdrawalArrival) << account.name;
    }
    EXPECT_TRUE(WithdrawalsOf("rich0001").empty());
    EXPECT_TRUE(WithdrawalsOf("poor0001").empty());
    // biaozhun01 keeps exactly the withdrawal it started with; the two refused attempts added
    // none.
    EXPECT_EQ(WithdrawalsOf("biaozhun01").size(), 1u);  // the demo one
}

TEST_F(WithdrawalTest, AWithdrawalMovesFundsToTheWithdrawingFunds) {
    const struct {
        const char* name;
        std::int64_t fundsFen;
        const char* amount;
        std::int64_t amountFen;
    } cases[] = {
        {"the minimum", 15000, "100", 10000},
        {"the maximum", 3000000, "30000", 3000000},
        {"all of the funds", 15000, "150.00", 15000},
        {"one decimal", 4000000, "123.4", 12340},
    };
    // Each case gets a fresh account (draw0001, draw0002, ...) because an account with a pending
    // withdrawal refuses the next one, which would block every case after the first.
    int serial = 0;
    for (const auto& c : cases) {
        const std::string user = "draw000" + std::to_string(++serial);
        AddFundedAccount(user, c.fundsFen, 0, kCard);
        // Captured before the call so the stored request time can be bracketed between this and
        // the clock after the call.
        const std::int64_t asked = service().clock().now();
        const std::string answer = Withdraw(user, c.amount);
        ASSERT_EQ(WithdrawalsOf(user).size(), 1u) << c.name << ": " << answer;
        const velmora::service::Withdrawal stored = WithdrawalsOf(user).front();
        EXPECT_GE(stored.requestedAt, asked);
        EXPECT_LE(stored.requestedAt, service().clock().now());
        // The expected arrival is derived from the stored request time, not from `asked`, so the
        // check holds even if the clock moved during the call.
        const WithdrawalArrival arrival = NextWorkingDayArrival(stored.requestedAt);
        // A success answer joins four fields with "#<>#": the word of success, the funds left, the
        // amount and the arrival text; for the minimum case that is 15000 - 10000 = 5000 fen left
        // and 10000 fen withdrawing.
        EXPECT_EQ(answer, "成功#<>#" + FormatFen(c.fundsFen - c.amountFen) + "#<>#" +
                              FormatFen(c.amountFen) + "#<>#" + arrival.text)
            << c.name;
        EXPECT_EQ(stored.number.size(), 16u);
        EXPECT_EQ(stored.amountFen, c.amountFen);
        EXPECT_EQ(stored.cardNumber, kCard);
        EXPECT_EQ(stored.bankName, "建设银行");
        EXPECT_EQ(stored.state, WithdrawalPending);
        EXPECT_EQ(stored.arrival, arrival.text);
        EXPECT_EQ(stored.dueAt, arrival.at);

        const Account account = AccountNamed(user);
        EXPECT_EQ(account.fundsFen, c.fundsFen - c.amountFen) << c.name;
        EXPECT_EQ(account.withdrawingFen, c.amountFen) << c.name;
        EXPECT_EQ(account.withdrawalArrival, arrival.text) << c.name;

        // The account's answers carry what the withdrawal answered.
        const ServerResponse refresh = Call("shuaxin.php", {user, "demo1234"}).answer;
        EXPECT_EQ(refresh.field(4), FormatFen(c.fundsFen - c.amountFen));
        EXPECT_EQ(refresh.field(6), FormatFen(c.amountFen));
        EXPECT_EQ(refresh.field(15), arrival.text);
        EXPECT_EQ(Login(user, "demo1234").field(22), arrival.text);

        // One at a time.
        EXPECT_EQ(Withdraw(user, "100"), kPendingText) << c.name;
    }
}

TEST_F(WithdrawalTest, WithdrawalsAtOncePlaceOne) {
    AddFundedAccount("crowd001", 100000, 0, kCard);
    // Twenty clients each with their own CurlTransport reach the running server at the same time,
    // so only the service's own serialisation can keep more than one from being placed.
    std::vector<std::string> answers(20);
    std::vector<std::thread> clients;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        clients.emplace_back([this, i, &answers] {
            CurlTransport transport;
            answers[i] = CallServerScript(transport, scriptUrl(""), "tixian.php",
                                          {"crowd001", "demo1234", kPay, "100"})
                             .answer.text();
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    // Exactly one succeeds, leaving 100000 - 10000 = 90000 fen, shown in its answer; the other
    // nineteen get the pending refusal.
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(),
                            [](const std::string& a) { return a.starts_with("成功#<>#900.00"); }),
              1);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), kPendingText), 19);
    EXPECT_EQ(AccountNamed("crowd001").fundsFen, 90000);
    EXPECT_EQ(AccountNamed("crowd001").withdrawingFen, 10000);
    EXPECT_EQ(WithdrawalsOf("crowd001").size(), 1u);
}

TEST_F(WithdrawalTest, WithdrawalsCompleteOnceEachAtTheirArrival) {
    AddFundedAccount("done0001", 50000, 0, kCard);
    ASSERT_TRUE(Withdraw("done0001", "200").starts_with("成功"));
    // With the demo account's pending one: two withdrawals, due on their own days.
    std::vector<velmora::service::Withdrawal> pending = WithdrawalsOf("done0001");
    // The demo account's pending withdrawal is added so two withdrawals with possibly different
    // due times are completed in one run.
    pending.push_back(WithdrawalsOf("biaozhun01").front());
    // Funds right after placing; completion must leave these untouched.
    const std::int64_t fundsAfterPlacing[] = {AccountNamed("done0001").fundsFen,
                                              AccountNamed("biaozhun01").fundsFen};
    // Straight after placing, neither withdrawal is due yet.
    EXPECT_EQ(service().CompleteDueWithdrawals(), 0);

    std::vector<std::int64_t> dues;
    for (const velmora::service::Withdrawal& w : pending) {
        dues.push_back(w.dueAt);
    }
    // Sorted and made unique because both withdrawals may fall due at the same moment, which must
    // be visited once.
    std::sort(dues.begin(), dues.end());
    dues.erase(std::unique(dues.begin(), dues.end()), dues.end());
    // A minute before each arrival nothing is due; at the arrival that day's withdrawal is.
    for (std::int64_t due : dues) {
        // Moves the service clock to one minute before this due time, measured from wherever the
        // clock now stands.
        service().clock().advance(due - 60 - service().clock().now());
        EXPECT_EQ(service().CompleteDueWithdrawals(), 0);
        service().clock().advance(60);
        const auto dueNow = std::count_if(pending.begin(), pending.end(),
                                          [due](const auto& w) { return w.dueAt == due; });
        // At the due moment exactly the withdrawals due then are completed, none earlier.
        EXPECT_EQ(service().CompleteDueWithdrawals(), dueNow);
    }
    // Every withdrawal has been completed; another pass finds none.
    EXPECT_EQ(service().CompleteDueWithdrawals(), 0);

    int i = 0;
    for (const char* name : {"done0001", "biaozhun01"}) {
        // pending[0] is done0001's and pending[1] the demo account's, the same order as the names
        // here.
        const velmora::service::Withdrawal done = *store().FindWithdrawal(pending[i].number);
        EXPECT_EQ(done.state, WithdrawalDone) << name;
        EXPECT_GE(done.doneAt, done.dueAt) << name;
        EXPECT_LE(done.doneAt, service().clock().now()) << name;
        // Finishing a completed withdrawal again is refused, so a withdrawal can be completed only
        // once.
        EXPECT_FALSE(store().FinishWithdrawal(done.number, service().clock().now())) << name;
        const Account account = AccountNamed(name);
        EXPECT_EQ(account.withdrawingFen, 0) << name;
        EXPECT_EQ(account.withdrawalArrival, "") << name;
        EXPECT_EQ(account.fundsFen, fundsAfterPlacing[i]) << name;  // paid out, not returned
        const ServerResponse refresh = Call("shuaxin.php", {name, "demo1234"}).answer;
        EXPECT_EQ(refresh.field(6), "0.00") << name;
        EXPECT_EQ(refresh.field(15), "") << name;
        ++i;
    }
    // The next one is accepted.
    EXPECT_TRUE(Withdraw("done0001", "100").starts_with("成功#<>#200.00#<>#100.00#<>#"));
}

TEST_F(WithdrawalTest, PassesAtOnceCompleteEachWithdrawalOnce) {
    for (const char* name : {"pass0001", "pass0002", "pass0003"}) {
        AddFundedAccount(name, 20000, 0, kCard);
        ASSERT_TRUE(Withdraw(name, "150").starts_with("成功")) << name;
    }
    // Four days is more than the longest wait in the arrival table (Friday just after midnight to
    // Monday 18:00), so every pending withdrawal is due.
    service().clock().advance(4 * 86400);
    std::atomic<int> completed{0};
    std::vector<std::thread> passes;
    // Four passes race over the same due withdrawals; their counts are summed atomically.
    for (int i = 0; i < 4; ++i) {
        passes.emplace_back([&] { completed += service().CompleteDueWithdrawals(); });
    }
    for (std::thread& pass : passes) {
        pass.join();
    }
    // Four in total across all passes means no withdrawal was completed twice: the three placed
    // here and the demo account's.
    EXPECT_EQ(completed, 4);  // the three and the demo account's
    for (const char* name : {"pass0001", "pass0002", "pass0003"}) {
        EXPECT_EQ(AccountNamed(name).withdrawingFen, 0) << name;
        // 20000 fen minus the 15000 withdrawn; completion does not give the amount back.
        EXPECT_EQ(AccountNamed(name).fundsFen, 5000) << name;
    }
}

// The service's own worker completes withdrawals too: here the demo account's, already due when
// the service starts.
TEST_F(WithdrawalTest, TheWorkerCompletesDueWithdrawals) {
    ServiceOptions options = TestOptions();
    options.completeOrdersInBackground = true;
    // A Service of its own, apart from the fixture's, so its background completion can be switched
    // on before it starts.
    Service running(options, console_);
    const std::string number =
        running.store().WithdrawalsOf(running.store().FindAccount("biaozhun01")->id).front().number;
    // The clock is moved before Start so the demo account's withdrawal is already due when the
    // worker first runs.
    running.clock().advance(4 * 86400);
    std::string error;
    ASSERT_TRUE(running.Start(error)) << error;
    // Polls every 10 ms and gives up after 30 seconds so a worker that never completes it fails
    // the test instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (running.store().FindWithdrawal(number)->state == WithdrawalPending &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(running.store().FindWithdrawal(number)->state, WithdrawalDone);
    EXPECT_EQ(running.store().FindAccount("biaozhun01")->withdrawingFen, 0);
    running.Stop();
}

}  // namespace
}  // namespace velmora::service::testing
