// zhuanru.php and zhuanchu.php: moving money between the funds and the available credit points,
// never creating or losing any.
#include <thread>

#include "ServiceFixture.h"
#include "rules/Money.h"

namespace velmora::service::testing {
namespace {

// Drives zhuanru.php, which moves money from funds into available credit, and zhuanchu.php, which
// moves it back, and checks each answer text against the stored balances and transfer records. A
// successful answer reads "成功#<>#funds#<>#credit", with both balances in yuan in fields 2 and 3.
// Accounts either come from the fixture or are added with AddFundedAccount, whose amounts are in
// fen. The concurrent test sends from many threads and then checks that the sum of the two
// balances never moved.
class TransferTest : public ServiceTest {
protected:
    std::string Transfer(const std::string& script, const std::string& user,
                         const std::string& amount, const std::string& password = "demo1234") {
        // Sends the user, the password and the amount in that order; the default is the login
        // password every account here uses.
        return Call(script, {user, password, amount}).answer.text();
    }
};

// One account, one step after the other: each answer and what the balances are afterwards.
TEST_F(TransferTest, AnswersAndBalancesStepByStep) {
    AddFundedAccount("move0001", 10000, 0);  // 100.00 funds, no credit
    // The steps share one account and each depends on the balances the step before left. 100.00 in
    // funds becomes 50.00/50.00, then 0.00/100.00, and zhuanchu's 0.50, 0.01 and 99.49 bring it
    // back to 100.00/0.00. Refusals change nothing: under 50 into credit, more than is available
    // in either direction, and zero, negative, empty, non-numeric or three-decimal amounts. No
    // minimum shows on zhuanchu, which moves 0.01.
    const struct {
        const char* script;
        const char* amount;
        const char* expected;
    } steps[] = {
        {"zhuanru.php", "49.99", "单次转入资金需在50元以上"},
        {"zhuanru.php", "50", "成功#<>#50.00#<>#50.00"},
        {"zhuanru.php", "50.01", "转入的资金不能大于账户可用资金"},
        {"zhuanru.php", "50.00", "成功#<>#0.00#<>#100.00"},
        {"zhuanru.php", "50", "转入的资金不能大于账户可用资金"},
        {"zhuanchu.php", "0.5", "成功#<>#0.50#<>#99.50"},
        {"zhuanchu.php", "99.51", "转出的信用点不能大于账户可用信用点"},
        {"zhuanchu.php", "0.01", "成功#<>#0.51#<>#99.49"},
        {"zhuanchu.php", "99.49", "成功#<>#100.00#<>#0.00"},
        {"zhuanchu.php", "0.01", "转出的信用点不能大于账户可用信用点"},
        {"zhuanru.php", "0", "转入金额有误"},
        {"zhuanru.php", "-1", "转入金额有误"},
        {"zhuanru.php", "-60", "转入金额有误"},
        {"zhuanru.php", "12.345", "转入金额有误"},
        {"zhuanru.php", "", "转入金额有误"},
        {"zhuanru.php", "五十", "转入金额有误"},
        {"zhuanchu.php", "0", "转出金额有误"},
        {"zhuanchu.php", "0.00", "转出金额有误"},
        {"zhuanchu.php", "-1", "转出金额有误"},
        {"zhuanchu.php", "0.505", "转出金额有误"},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Transfer(step.script, "move0001", step.amount), step.expected)
            << step.script << " " << step.amount;
    }
    // Back at the start, since all 100.00 that went into credit came back out.
    EXPECT_EQ(AccountNamed("move0001").fundsFen, 10000);
    EXPECT_EQ(AccountNamed("move0001").creditFen, 0);

    // Each transfer done is kept, in order.
    const std::vector<velmora::service::Transfer> kept =
        store().TransfersOf(AccountNamed("move0001").id);
    // Only the five successful steps leave a record.
    ASSERT_EQ(kept.size(), 5u);
    const std::pair<std::string_view, std::int64_t> expected[] = {
        {TransferToCredit, 5000}, {TransferToCredit, 5000}, {TransferToFunds, 50},
        {TransferToFunds, 1},     {TransferToFunds, 9949},
    };
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].kind, expected[i].first) << i;
        EXPECT_EQ(kept[i].amountFen, expected[i].second) << i;
        EXPECT_EQ(kept[i].number.size(), 16u) << i;
    }
}

TEST_F(TransferTest, WrongLoginIsRefused) {
    for (const char* script : {"zhuanru.php", "zhuanchu.php"}) {
        // A password one character too long and an unknown user both get 登录失败, and neither may
        // record a transfer.
        EXPECT_EQ(Transfer(script, "qijian01", "60", "demo12345"), "登录失败") << script;
        EXPECT_EQ(Transfer(script, "nobody99", "60"), "登录失败") << script;
    }
    EXPECT_TRUE(store().TransfersOf(AccountNamed("qijian01").id).empty());
}

TEST_F(TransferTest, RefreshShowsTheBalancesTheTransferAnswered) {
    const ServerResponse moved = Call("zhuanru.php", {"zhuanye01", "demo1234", "80.25"}).answer;
    ASSERT_EQ(moved.field(1), "成功") << moved.text();
    const ServerResponse refresh = Call("shuaxin.php", {"zhuanye01", "demo1234"}).answer;
    EXPECT_EQ(refresh.field(4), moved.field(2));  // funds
    EXPECT_EQ(refresh.field(7), moved.field(3));  // available credit
    // zhuanye01 therefore started at 1280.50 funds and 320.00 credit, and moving 80.25 leaves
    // 1200.25 and 400.25.
    EXPECT_EQ(moved.field(2), "1200.25");
    EXPECT_EQ(moved.field(3), "400.25");
}

TEST_F(TransferTest, HundredTransfersAtOnceNeitherOverdrawNorLoseMoney) {
    constexpr std::int64_t kFunds = 30000;   // 300.00
    constexpr std::int64_t kCredit = 30000;  // 300.00
    constexpr int kTransfers = 100;
    AddFundedAccount("crowd001", kFunds, kCredit);
    // Each thread writes only answers[i], and every thread is joined before any answer is read.
    std::vector<ServerResponse> answers(kTransfers);
    std::vector<std::thread> clients;
    for (int i = 0; i < kTransfers; ++i) {
        clients.emplace_back([this, i, &answers] {
            // Half of them move 60.00 in, half 70.00 out: more than either balance holds.
            CurlTransport transport;
            answers[i] = CallServerScript(transport, scriptUrl(""),
                                          i % 2 == 0 ? "zhuanru.php" : "zhuanchu.php",
                                          {"crowd001", "demo1234", i % 2 == 0 ? "60" : "70"})
                             .answer;
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    int movedIn = 0;
    int movedOut = 0;
    for (int i = 0; i < kTransfers; ++i) {
        const ServerResponse& answer = answers[i];
        if (answer.field(1) != "成功") {
            EXPECT_EQ(answer.text(), i % 2 == 0 ? "转入的资金不能大于账户可用资金"
                                                : "转出的信用点不能大于账户可用信用点");
            continue;
        }
        (i % 2 == 0 ? movedIn : movedOut) += 1;
        // Every answer is a state the account was really in: whole, and nothing below zero
        // (ParseYuan reads no sign).
        const std::optional<std::int64_t> funds = ParseYuan(answer.field(2));
        const std::optional<std::int64_t> credit = ParseYuan(answer.field(3));
        ASSERT_TRUE(funds && credit) << answer.text();
        // A transfer only moves money between the two balances, so each successful answer must
        // still total 600.00, whatever order the requests ran in.
        EXPECT_EQ(*funds + *credit, kFunds + kCredit) << answer.text();
    }
    EXPECT_GT(movedIn, 0);
    EXPECT_GT(movedOut, 0);
    const Account after = AccountNamed("crowd001");
    EXPECT_GE(after.fundsFen, 0);
    EXPECT_GE(after.creditFen, 0);
    EXPECT_EQ(after.fundsFen + after.creditFen, kFunds + kCredit);
    // Each 60.00 in takes 6000 fen from funds and each 70.00 out adds 7000. With 5 in and 4 out,
    // for example, funds end at 30000 − 30000 + 28000 = 28000 fen.
    EXPECT_EQ(after.fundsFen, kFunds - movedIn * 6000 + movedOut * 7000);
    EXPECT_EQ(store().TransfersOf(after.id).size(), static_cast<std::size_t>(movedIn + movedOut));
}

}  // namespace
}  // namespace velmora::service::testing
