// chongzhijiekou.php: recharge orders freeze their price, are completed by the service a few
// seconds later (driven here by the service clock), and never create or lose money.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "ServiceFixture.h"
#include "rules/Money.h"
#include "rules/PasswordHash.h"
#include "rules/RechargeOrders.h"
#include "rules/ServiceLevels.h"

namespace velmora::service::testing {
namespace {

// The payment password sent with every order; AddFunded hashes the same value, and the orders
// placed on the demo accounts with it succeed.
constexpr const char* kPay = "pay123456";

// Adds helpers that place orders through the script and read balances and orders straight from the
// store, so each test can set the script's answer beside what was actually stored.
class RechargeOrderTest : public ServiceTest {
protected:
    // An order as the client sends it: user name, login and payment password, then `fields`.
    std::string Order(const std::string& user, std::vector<std::string> fields) {
        // `fields` is taken by value, so putting user name, login password and kPay in front
        // leaves the caller's list as it was.
        fields.insert(fields.begin(), {user, "demo1234", kPay});
        return Call("chongzhijiekou.php", fields).answer.text();
    }

    // An account holding `creditFen` available credit and nothing frozen.
    void AddFunded(const std::string& name, std::int64_t creditFen) {
        // Written straight into the store rather than through a script, so the balances start at
        // exactly the given fen; both secrets go through HashSecret so Order() logs in with
        // "demo1234" and pays with kPay.
        Account account;
        account.name = name;
        account.passwordHash = HashSecret("demo1234");
        account.paymentHash = HashSecret(kPay);
        account.realName = "测试用户";
        account.mobile = "13700001111";
        account.level = std::string(ProfessionalLevel);
        account.creditFen = creditFen;
        account.registeredOn = "2024-01-01";
        // A fatal assertion in a helper only returns from the helper, not from the test, so a
        // failed insert shows up again as failures further on.
        ASSERT_TRUE(store().InsertAccount(account));
    }

    // An unknown name yields default CreditBalances instead of failing, so a missing account is
    // caught by the later comparisons.
    CreditBalances Credit(const std::string& name) {
        const std::optional<Account> account = store().FindAccount(name);
        return account ? CreditBalances{account->creditFen, account->frozenFen} : CreditBalances{};
    }

    // FindAccount is dereferenced unchecked, so the name must exist; the tests take back() of this
    // list as the order just placed, so they depend on the order in which the store returns them.
    std::vector<velmora::service::Order> OrdersOf(const std::string& name) {
        return store().OrdersOf(store().FindAccount(name)->id);
    }
};

// The answer "成功#<>#AVAILABLE#<>#FROZEN" as the store's balances.
std::string Placed(const CreditBalances& balances) {
    // FormatFen makes the expected text match the script's money format: an account left with 0
    // available and 9850 frozen gives "成功#<>#0.00#<>#98.50".
    return "成功#<>#" + FormatFen(balances.availableFen) + "#<>#" + FormatFen(balances.frozenFen);
}

// The cases run one after another on the same account, so each compares against the balances read
// just before its own order and expects exactly its price to move from available to frozen.
TEST_F(RechargeOrderTest, EachKindFreezesItsPriceAndStoresTheOrder) {
    const struct {
        std::vector<std::string> fields;  // kind, target, face value, price [, option, extra]
        // The price field read as fen: "4.94" is 494 and "98.50" is 9850, so one or two decimals
        // and a trailing zero are all accepted.
        std::int64_t priceFen;
        // Differs from the sent target only in the first case, where the blanks inside the mobile
        // number are removed before the order is stored.
        const char* storedTarget;
    } cases[] = {
        {{"话费充值", "138 0013 8000", "100", "98.5"}, 9850, "13800138000"},
        {{"话费充值", "13012345678", "5", "4.94"}, 494, "13012345678"},
        {{"流量充值", "13012345678", "1", "46", "联通"}, 4600, "13012345678"},
        {{"油卡充值", "9123456789012345", "500", "496.5", "中国石油", "13912345678"},
         49650,
         "9123456789012345"},
        {{"油卡充值", "1000119876543210123", "1000", "996", "中国石化", "13912345678"},
         99600,
         "1000119876543210123"},
        {{"腾讯充值", "10001", "3", "57.6", "QQ超级会员20元直充", "2244800"}, 5760, "10001"},
        {{"腾讯充值", "123456789", "2", "1.94", "Q币充值", "220612"}, 194, "123456789"},
        {{"固话充值", "021-88888888", "100", "98.50", "电信", "宽带"}, 9850, "021-88888888"},
    };
    for (const auto& c : cases) {
        const CreditBalances before = Credit("qijian01");
        const std::string answer = Order("qijian01", c.fields);
        const CreditBalances after = Credit("qijian01");
        // The answer must show the balances the store holds after the order, not merely some
        // success text.
        EXPECT_EQ(answer, Placed(after)) << c.fields[0] << " " << c.fields[1];
        EXPECT_EQ(after.availableFen, before.availableFen - c.priceFen) << c.fields[0];
        EXPECT_EQ(after.frozenFen, before.frozenFen + c.priceFen) << c.fields[0];

        const velmora::service::Order order = OrdersOf("qijian01").back();
        EXPECT_EQ(order.number.size(), 16u);
        EXPECT_EQ(order.kind, c.fields[0]);
        EXPECT_EQ(order.target, c.storedTarget);
        EXPECT_EQ(order.faceValue, c.fields[2]);
        EXPECT_EQ(order.priceFen, c.priceFen);
        // Phone credit sends neither optional field, data sends only the option, the other kinds
        // send both; a field that is not sent is stored as an empty string.
        EXPECT_EQ(order.option, c.fields.size() > 4 ? c.fields[4] : "");
        EXPECT_EQ(order.extra, c.fields.size() > 5 ? c.fields[5] : "");
        // A new order is submitted, has no feedback time yet, and falls due five seconds after its
        // submission.
        EXPECT_EQ(order.state, OrderSubmitted);
        EXPECT_EQ(order.feedbackAt, 0);
        EXPECT_EQ(order.dueAt, order.submittedAt + 5);
    }
    // Duplicate numbers collapse in the set, so a size equal to the eight cases shows every order
    // got its own number and that the account had no other orders.
    std::set<std::string> numbers;
    for (const velmora::service::Order& order : OrdersOf("qijian01")) {
        numbers.insert(order.number);
    }
    EXPECT_EQ(numbers.size(), std::size(cases));
}

TEST_F(RechargeOrderTest, RefusalsChangeNothing) {
    // A wrong login password gets the login failure answer, while a wrong payment password, the
    // login password sent as payment password included, gets only the plain failure; the price
    // sent covers the whole quantity, so one unit's price for three is refused where 57.6 for
    // three is accepted in the test above.
    const struct {
        const char* name;
        std::vector<std::string> fields;  // everything after the user name
        const char* expected;
    } cases[] = {
        {"wrong login password",
         {"demo12345", kPay, "话费充值", "13800138000", "100", "98.5"},
         "登录失败"},
        {"wrong payment password",
         {"demo1234", "pay1234567", "话费充值", "13800138000", "100", "98.5"},
         "失败"},
        {"login password as payment password",
         {"demo1234", "demo1234", "话费充值", "13800138000", "100", "98.5"},
         "失败"},
        {"unknown kind", {"demo1234", kPay, "话费", "13800138000", "100", "98.5"}, "参数错误"},
        {"not a mobile number",
         {"demo1234", kPay, "话费充值", "1380013800", "100", "98.5"},
         "手机号码有误"},
        {"face value the carrier does not sell",
         {"demo1234", kPay, "话费充值", "13012345678", "1", "0.99"},
         "错误#<>#10111"},
        {"phone credit out of stock",
         {"demo1234", kPay, "话费充值", "13312345678", "500", "491"},
         "错误#<>#10112"},
        {"data for another carrier's number",
         {"demo1234", kPay, "流量充值", "13800138000", "100", "9.2", "联通"},
         "运营商与号码不符"},
        {"data size the carrier does not sell",
         {"demo1234", kPay, "流量充值", "13312345678", "10", "2.76", "电信"},
         "错误#<>#10111"},
        {"data out of stock",
         {"demo1234", kPay, "流量充值", "13012345678", "2048", "64.4", "联通"},
         "错误#<>#10112"},
        {"fuel face value the company does not sell",
         {"demo1234", kPay, "油卡充值", "9123456789012345", "1000", "996", "中国石油",
          "13912345678"},
         "错误#<>#10111"},
        {"a 中国石油 card at 中国石化",
         {"demo1234", kPay, "油卡充值", "9123456789012345", "500", "498", "中国石化",
          "13912345678"},
         "加油卡卡号有误"},
        {"a fuel card with a letter",
         {"demo1234", kPay, "油卡充值", "912345678901234x", "500", "496.5", "中国石油",
          "13912345678"},
         "加油卡卡号有误"},
        {"card holder's mobile too short",
         {"demo1234", kPay, "油卡充值", "9123456789012345", "500", "496.5", "中国石油",
          "1391234567"},
         "持卡人手机号有误"},
        {"fuel out of stock",
         {"demo1234", kPay, "油卡充值", "9123456789012345", "50", "49.65", "中国石油",
          "13912345678"},
         "错误#<>#10112"},
        {"product name of another code",
         {"demo1234", kPay, "腾讯充值", "10001", "1", "9.6", "QQ红钻10元直充", "222309"},
         "错误#<>#10111"},
        {"quantity zero",
         {"demo1234", kPay, "腾讯充值", "10001", "0", "0", "QQ会员10元直充", "222309"},
         "充值数量有误"},
        {"the QQ box's hint as the number",
         {"demo1234", kPay, "腾讯充值", "请输入腾讯QQ号码", "1", "9.6", "QQ会员10元直充", "222309"},
         "QQ号码有误"},
        {"Tencent product out of stock",
         {"demo1234", kPay, "腾讯充值", "10001", "1", "28.8", "CF会员30元直充", "222312"},
         "错误#<>#10112"},
        {"unknown line kind",
         {"demo1234", kPay, "固话充值", "021-88888888", "100", "98.5", "电信", "光纤"},
         "充值类型有误"},
        {"fixed line without area code",
         {"demo1234", kPay, "固话充值", "88888888", "100", "98.5", "电信", "固话"},
         "固话号码有误"},
        {"fixed line out of stock",
         {"demo1234", kPay, "固话充值", "021-88888888", "300", "297", "联通", "固话"},
         "错误#<>#10112"},
        // A price other than the list's is never charged, one fen either way included.
        {"one fen less",
         {"demo1234", kPay, "话费充值", "13800138000", "100", "98.49"},
         "价格有误,请重新查询价格"},
        {"one fen more",
         {"demo1234", kPay, "话费充值", "13800138000", "100", "98.51"},
         "价格有误,请重新查询价格"},
        {"price in fen",
         {"demo1234", kPay, "话费充值", "13800138000", "100", "9850"},
         "价格有误,请重新查询价格"},
        {"negative price",
         {"demo1234", kPay, "话费充值", "13800138000", "100", "-98.5"},
         "价格有误,请重新查询价格"},
        {"price with its unit",
         {"demo1234", kPay, "话费充值", "13800138000", "100", "98.5元"},
         "价格有误,请重新查询价格"},
        {"a third decimal",
         {"demo1234", kPay, "话费充值", "13800138000", "100", "98.501"},
         "价格有误,请重新查询价格"},
        {"no price",
         {"demo1234", kPay, "话费充值", "13800138000", "100", ""},
         "价格有误,请重新查询价格"},
        {"one unit's price for three",
         {"demo1234", kPay, "腾讯充值", "10001", "3", "9.6", "QQ会员10元直充", "222309"},
         "价格有误,请重新查询价格"},
    };
    // Balances are read once before every case and compared once after all of them, so any case
    // that charged, froze or stored anything fails the checks below whichever case it was.
    const CreditBalances before = Credit("biaozhun01");
    for (const auto& c : cases) {
        // The case is const, so its fields are copied before the user name is put in front.
        std::vector<std::string> fields = c.fields;
        fields.insert(fields.begin(), "biaozhun01");
        const ScriptResult result = Call("chongzhijiekou.php", fields);
        EXPECT_EQ(result.answer.text(), c.expected) << c.name;
    }
    const CreditBalances after = Credit("biaozhun01");
    EXPECT_EQ(after.availableFen, before.availableFen);
    EXPECT_EQ(after.frozenFen, before.frozenFen);
    EXPECT_TRUE(OrdersOf("biaozhun01").empty());
}

// Each chongzhijiekou case is one field short or one too many for its kind: phone credit needs
// seven fields in all and is sent six or eight, data needs eight and is sent seven, fuel needs
// nine and is sent eight, fixed line needs nine and is sent ten.
TEST_F(RechargeOrderTest, FieldCountsThatDoNotFitAreRefused) {
    const std::vector<std::string> credentials = {"qijian01", "demo1234", kPay};
    const struct {
        const char* script;
        std::vector<std::string> fields;
    } cases[] = {
        {"chongzhijiekou.php", {"qijian01", "demo1234", kPay, "话费充值", "13800138000", "100"}},
        {"chongzhijiekou.php",
         {"qijian01", "demo1234", kPay, "话费充值", "13800138000", "100", "98.5", "移动"}},
        {"chongzhijiekou.php",
         {"qijian01", "demo1234", kPay, "流量充值", "13800138000", "100", "9.7"}},
        {"chongzhijiekou.php",
         {"qijian01", "demo1234", kPay, "油卡充值", "9123456789012345", "500", "496.5",
          "中国石油"}},
        {"chongzhijiekou.php",
         {"qijian01", "demo1234", kPay, "固话充值", "021-88888888", "100", "98.5", "电信", "固话",
          "x"}},
        {"chaxunjinhuojia.php", {"qijian01", "demo1234", "话费", "13800138000"}},
        {"chaxunjinhuojia.php",
         {"qijian01", "demo1234", "固话", "电信", "100", "021-88888888", "x"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Call(c.script, c.fields).answer.text(), "请求格式错误")
            << c.script << " with " << c.fields.size() << " fields";
    }
    EXPECT_TRUE(OrdersOf("qijian01").empty());
    // qijian01's available credit is expected to be 888800 fen, so none of the refused requests
    // took anything.
    EXPECT_EQ(Credit("qijian01").availableFen, 888800);
}

TEST_F(RechargeOrderTest, AvailableCreditMustCoverThePrice) {
    // Credit equal to the price is enough and one fen less is not: exact001 pays 9850 and is left
    // with 0.00, so its second order is refused; short001 with 9849 is refused at once, keeps its
    // balances and gets no order.
    AddFunded("exact001", 9850);
    AddFunded("short001", 9849);
    const std::vector<std::string> order = {"话费充值", "13800138000", "100", "98.5"};
    EXPECT_EQ(Order("exact001", order), "成功#<>#0.00#<>#98.50");
    EXPECT_EQ(Order("exact001", order), "信用点账户余额不足");
    EXPECT_EQ(Order("short001", order), "信用点账户余额不足");
    EXPECT_EQ(Credit("short001").availableFen, 9849);
    EXPECT_EQ(Credit("short001").frozenFen, 0);
    EXPECT_TRUE(OrdersOf("short001").empty());
    EXPECT_EQ(OrdersOf("exact001").size(), 1u);
    // The basic demo account holds no credit.
    EXPECT_EQ(Order("putong01", order), "信用点账户余额不足");
}

TEST_F(RechargeOrderTest, DemoAccountsAboveTheBasicLevelCanPlaceAFewOrders) {
    // Three orders of 9850 each on every upper demo account need at least 29550 fen apiece;
    // zhuanye01 holds 32000 and ends with 2450.
    for (const char* name : {"zhuanye01", "biaozhun01", "dingzhi01", "qijian01"}) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(Order(name, {"话费充值", "13800138000", "100", "98.5"}).starts_with("成功"))
                << name << " order " << i + 1;
        }
    }
    EXPECT_EQ(Credit("zhuanye01").availableFen, 32000 - 3 * 9850);
}

TEST_F(RechargeOrderTest, RefreshShowsTheBalancesTheOrderAnswered) {
    const ServerResponse placed =
        Call("chongzhijiekou.php",
             {"zhuanye01", "demo1234", kPay, "话费充值", "13800138000", "50", "49.6"})
            .answer;
    // A fatal check, since comparing a refusal's fields with the refresh would say nothing.
    ASSERT_EQ(placed.field(1), "成功") << placed.text();
    const ServerResponse refresh = Call("shuaxin.php", {"zhuanye01", "demo1234"}).answer;
    EXPECT_EQ(refresh.field(7), placed.field(2));  // available credit
    EXPECT_EQ(refresh.field(5), placed.field(3));  // frozen credit
}

TEST_F(RechargeOrderTest, TheServiceCompletesOrdersWhenTheyAreDue) {
    // One second too early must stay too early, however long the test takes.
    service().clock().freeze();
    // A done order keeps its price spent and a failed one gives it back; in both cases the frozen
    // amount returns to where it was before the order.
    const struct {
        const char* target;
        const std::string_view state;
        bool refunded;
    } cases[] = {
        {"13800138000", OrderDone, false},
        {"13800000000", OrderFailed, true},  // the carrier refuses numbers ending in 0000
    };
    for (const auto& c : cases) {
        const CreditBalances before = Credit("qijian01");
        ASSERT_TRUE(Order("qijian01", {"话费充值", c.target, "100", "98.5"}).starts_with("成功"));
        const std::string number = OrdersOf("qijian01").back().number;

        // With the clock frozen, the order is not due at its submission second nor four seconds
        // later, and it stays submitted.
        EXPECT_EQ(service().CompleteDueOrders(), 0);
        service().clock().advance(4);
        EXPECT_EQ(service().CompleteDueOrders(), 0);
        EXPECT_EQ(store().FindOrder(number)->state, OrderSubmitted) << c.target;

        // At five seconds now equals dueAt, and the order completes, so a due time is reached on
        // its own second.
        service().clock().advance(1);
        const std::int64_t completing = service().clock().now();
        EXPECT_EQ(service().CompleteDueOrders(), 1);
        const velmora::service::Order order = *store().FindOrder(number);
        EXPECT_EQ(order.state, c.state) << c.target;
        // The clock is frozen, so both bounds are the same second and feedbackAt must be exactly
        // the completion time.
        EXPECT_GE(order.feedbackAt, completing);
        EXPECT_LE(order.feedbackAt, service().clock().now());
        const CreditBalances after = Credit("qijian01");
        EXPECT_EQ(after.frozenFen, before.frozenFen) << c.target;
        // `before` was read before the order was placed, so a done order leaves available 9850
        // lower and a failed one restores it in full.
        EXPECT_EQ(after.availableFen, before.availableFen - (c.refunded ? 0 : 9850)) << c.target;
    }
}

TEST_F(RechargeOrderTest, EachOrderCompletesExactlyOnce) {
    const CreditBalances before = Credit("dingzhi01");
    const std::vector<std::string> targets = {"13800138000", "13800000000", "13012345678"};
    for (const std::string& target : targets) {
        // Numbers starting with 130 cost 9.9 for a face value of 10, the others 9.95; 13800000000
        // ends in 0000 and fails, so its 995 is refunded.
        ASSERT_TRUE(Order("dingzhi01",
                          {"话费充值", target, "10", target.starts_with("130") ? "9.9" : "9.95"})
                        .starts_with("成功"));
    }
    // Makes all three orders due at the same moment, so the passes below compete for the same
    // orders.
    service().clock().advance(5);
    // Several completion passes at once, as the worker and a test or a second worker could run.
    std::atomic<int> completed{0};
    std::vector<std::thread> passes;
    for (int i = 0; i < 4; ++i) {
        // Every pass adds how many orders it completed; the sum is atomic because the threads add
        // at the same time.
        passes.emplace_back([&] { completed += service().CompleteDueOrders(); });
    }
    for (std::thread& pass : passes) {
        pass.join();
    }
    // Four passes at once complete three orders between them, each only once.
    EXPECT_EQ(completed, 3);
    EXPECT_EQ(service().CompleteDueOrders(), 0);
    for (const velmora::service::Order& order : OrdersOf("dingzhi01")) {
        // A finished order cannot be finished again with either outcome, so a late pass can
        // neither refund a done order nor charge a failed one.
        EXPECT_FALSE(store().FinishOrder(order.number, true, service().clock().now()));
        EXPECT_FALSE(store().FinishOrder(order.number, false, service().clock().now()));
    }
    const CreditBalances after = Credit("dingzhi01");
    EXPECT_EQ(after.frozenFen, before.frozenFen);
    // Of the three orders, 13800138000 (995) and 13012345678 (990) are done and 13800000000 is
    // refunded.
    EXPECT_EQ(after.availableFen, before.availableFen - 995 - 990);  // one refunded
}

TEST_F(RechargeOrderTest, FiftyConcurrentOrdersNeitherOverdrawNorLoseMoney) {
    constexpr int kOrders = 50;
    constexpr std::int64_t kPrice = 995;  // 10元 移动
    // 20 × 995 + 50 = 19950 fen: enough for exactly twenty orders, with 50 fen over.
    constexpr std::int64_t kFunded = 20 * kPrice + 50;
    AddFunded("crowd001", kFunded);
    std::vector<ServerResponse> answers(kOrders);
    std::vector<std::thread> clients;
    for (int i = 0; i < kOrders; ++i) {
        // Each thread sends its request over a transport of its own; targets such as 13800131001
        // for i = 1 are accepted, and the refused numbers fail only at completion, so they still
        // take credit when placed.
        clients.emplace_back([this, i, &answers] {
            // Every fifth order goes to a number the carrier refuses.
            const std::string target =
                i % 5 == 0 ? "13900000000" : "1380013" + std::to_string(1000 + i);
            CurlTransport transport;
            answers[i] =
                CallServerScript(transport, scriptUrl(""), "chongzhijiekou.php",
                                 {"crowd001", "demo1234", kPay, "话费充值", target, "10", "9.95"})
                    .answer;
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    std::vector<std::int64_t> availableSeen;
    for (const ServerResponse& response : answers) {
        // Placing an order only moves credit from available to frozen, so every success must
        // report two balances that add up to the full 19950.
        if (response.field(1) == "成功") {
            availableSeen.push_back(*ParseYuan(response.field(2)));
            EXPECT_EQ(*ParseYuan(response.field(2)) + *ParseYuan(response.field(3)), kFunded);
        } else {
            EXPECT_EQ(response.text(), "信用点账户余额不足");
        }
    }
    // Exactly what the credit covered, each answer one price further down.
    ASSERT_EQ(availableSeen.size(), 20u);
    std::sort(availableSeen.begin(), availableSeen.end());
    for (std::size_t k = 0; k < availableSeen.size(); ++k) {
        EXPECT_EQ(availableSeen[k], 50 + static_cast<std::int64_t>(k) * kPrice);
    }
    EXPECT_EQ(Credit("crowd001").availableFen, 50);
    EXPECT_EQ(Credit("crowd001").frozenFen, 20 * kPrice);

    service().clock().advance(5);
    // Which twenty orders were placed depends on how the threads raced, so how many fail is not
    // fixed; the sum below holds either way.
    EXPECT_EQ(service().CompleteDueOrders(), 20);
    std::int64_t consumed = 0;
    for (const velmora::service::Order& order : OrdersOf("crowd001")) {
        ASSERT_NE(order.state, OrderSubmitted);
        consumed += order.state == OrderDone ? order.priceFen : 0;
    }
    const CreditBalances after = Credit("crowd001");
    EXPECT_EQ(after.frozenFen, 0);
    // Refunded orders return to available and done ones count as consumed, so the three together
    // always make the funded total.
    EXPECT_EQ(after.availableFen + after.frozenFen + consumed, kFunded);
}

// Orders wait in the database: a service started again on the same file completes them, with the
// delay they were placed with, in its background worker.
TEST_F(RechargeOrderTest, PendingOrdersSurviveARestart) {
    // A file of its own in the temporary directory, named with a random token, so the two services
    // below share it and other runs do not.
    const std::filesystem::path database =
        std::filesystem::temp_directory_path() / ("velmora-orders-" + RandomToken() + ".db");
    ServiceOptions options = TestOptions();
    options.database = database.string();
    // Thirty seconds instead of five, so a due time fixed at placement can be told apart from one
    // recomputed after the restart.
    options.orderCompletionSeconds = 30;
    std::vector<std::string> numbers;
    CreditBalances before;
    {
        // The first service lives only in this block and is destroyed at the closing brace, before
        // the second opens the same file.
        Service first(options, console_);
        first.clock().freeze();  // 29 seconds on must stay short of the 30
        std::string error;
        ASSERT_TRUE(first.Start(error)) << error;
        const std::string url = "http://127.0.0.1:" + std::to_string(first.port()) + "/";
        before = {first.store().FindAccount("qijian01")->creditFen,
                  first.store().FindAccount("qijian01")->frozenFen};
        for (const char* target : {"13800138000", "13800000000"}) {
            EXPECT_TRUE(
                CallServerScript(transport_, url, "chongzhijiekou.php",
                                 {"qijian01", "demo1234", kPay, "话费充值", target, "100", "98.5"})
                    .answer.contains("成功"));
        }
        for (const velmora::service::Order& order :
             first.store().OrdersOf(first.store().FindAccount("qijian01")->id)) {
            numbers.push_back(order.number);
        }
        // At 29 seconds neither order is due yet, so both are still waiting when the first service
        // goes away.
        first.clock().advance(29);
        EXPECT_EQ(first.CompleteDueOrders(), 0);
    }
    ASSERT_EQ(numbers.size(), 2u);

    // With the background worker on, the orders are completed by the second service itself and not
    // by a call from the test.
    options.completeOrdersInBackground = true;
    Service second(options, console_);
    // The clock is moved 31 seconds before Start, so both orders are already due when the worker's
    // first pass runs.
    second.clock().advance(31);
    std::string error;
    ASSERT_TRUE(second.Start(error)) << error;
    // The worker's first pass runs at once; wait for it without assuming how long it takes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto pending = [&] {
        return std::any_of(numbers.begin(), numbers.end(), [&](const std::string& number) {
            return second.store().FindOrder(number)->state == OrderSubmitted;
        });
    };
    // Polls every 10 ms and gives up after 30 seconds, so a worker that never completes the orders
    // fails the checks below instead of hanging the test.
    while (pending() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(second.store().FindOrder(numbers[0])->state, OrderDone);
    EXPECT_EQ(second.store().FindOrder(numbers[1])->state, OrderFailed);
    const std::optional<Account> account = second.store().FindAccount("qijian01");
    // One order done (9850 spent) and one failed and refunded, so available ends 9850 lower and
    // frozen where it started.
    EXPECT_EQ(account->creditFen, before.availableFen - 9850);
    EXPECT_EQ(account->frozenFen, before.frozenFen);
    EXPECT_EQ(second.store().AccountCount(), 5);  // the demo data was not seeded twice
    // Stopped before the files are removed.
    second.Stop();

    std::error_code ignored;
    // The database's -wal and -shm side files are removed as well; the error_code overload means a
    // file that does not exist raises no exception.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(database.string() + suffix, ignored);
    }
}

}  // namespace
}  // namespace velmora::service::testing

namespace velmora::service::testing {
namespace {

// --drop-answer: the script's work is done and kept, but the connection ends without its answer,
// as when a connection is lost after the request was taken.
class DroppedAnswerTest : public ServiceTest {
protected:
    // The fixture's service is released before the new one is built, so the two never run at once;
    // the new one drops the answers of chongzhijiekou.php only.
    void SetUp() override {
        ServiceTest::SetUp();
        service_.reset();
        ServiceOptions options = TestOptions();
        options.droppedAnswers = {"chongzhijiekou.php"};
        service_ = std::make_unique<Service>(options, console_);
        std::string error;
        ASSERT_TRUE(service_->Start(error)) << error;
    }
};

TEST_F(DroppedAnswerTest, TheOrderIsStoredAndNoAnswerComes) {
    const std::size_t before = store().OrdersOf(store().FindAccount("qijian01")->id).size();
    const ScriptResult order =
        Call("chongzhijiekou.php",
             {"qijian01", "demo1234", "pay123456", "话费充值", "13800138000", "100", "98.5"});
    // No answer arrives, yet the order count rises by one: the order was stored even though the
    // client saw a network failure.
    EXPECT_EQ(order.outcome, ScriptOutcome::NetworkFailure);
    EXPECT_EQ(store().OrdersOf(store().FindAccount("qijian01")->id).size(), before + 1);
    // Other scripts answer as ever.
    EXPECT_TRUE(Call("shuaxin.php", {"qijian01", "demo1234"}).answer.contains("刷新成功"));
}

}  // namespace
}  // namespace velmora::service::testing
