// qiandaojilu.php: the sign-in totals, as the login answer gives them, and the newest sign-ins.
#include "ServiceFixture.h"
#include "rules/Money.h"

namespace velmora::service::testing {
namespace {

constexpr std::int64_t kDay = 86400;

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
         from = at + separator.size()) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

class SignInHistoryTest : public ServiceTest {
protected:
    ServerResponse History(const std::string& user, const std::string& password = "demo1234") {
        return Call("qiandaojilu.php", {user, password}).answer;
    }

    // The login answer's sign-in count, total, best amount and best day (fields 19, 20, 31, 32).
    std::vector<std::string> LoginTotals(const std::string& user) {
        const ServerResponse login = Login(user, "demo1234");
        return {login.field(19), login.field(20), login.field(31), login.field(32)};
    }
};

TEST_F(SignInHistoryTest, WithoutSignInsThereIsNoRecord) {
    AddFundedAccount("hist0001", 0, 0);
    EXPECT_EQ(History("hist0001").text(), "成功#<>#0#<>#0.00#<>#0.00#<>#无#<>#无记录");
    EXPECT_EQ(LoginTotals("hist0001"), (std::vector<std::string>{"0", "0.00", "0.00", "无"}));
}

TEST_F(SignInHistoryTest, RefusesAWrongLogin) {
    EXPECT_EQ(History("qijian01", "demo12345").text(), "登录失败");
    EXPECT_EQ(History("nobody99").text(), "登录失败");
}

// Nine sign-ins: the totals count all nine and agree with the login answer; the records are the
// newest seven, numbered as the record listing numbers them.
TEST_F(SignInHistoryTest, NineSignInsGiveTotalsOverAllAndTheNewestSeven) {
    service().clock().freeze();
    MoveClockToNext(10);
    const std::int64_t now = service().clock().now();
    AddFundedAccount("hist0009", 0, 0);
    const std::int64_t id = AccountNamed("hist0009").id;
    // Eight days before today, stored as the service stores them; two share the best amount,
    // and the later of those is the best day. One was kept with a terminal full of separators.
    const std::int64_t amounts[] = {30, 120, 80, 120, 60, 90, 40, 70};  // 8 days ago .. yesterday
    for (int daysAgo = 8; daysAgo >= 1; --daysAgo) {
        const std::int64_t at = now - daysAgo * kDay;
        SignInEntry entry;
        entry.day = Clock::Day(at);
        entry.amountFen = amounts[8 - daysAgo];
        entry.mode = "手动";
        entry.terminal = daysAgo == 2 ? "P#C*&*<>#\r\n" : "PC";
        entry.at = Clock::DateTime(at);
        ASSERT_TRUE(store().ClaimSignIn(id, entry));
    }
    // Today's through the script, whose terminal is kept only when it is a plain word.
    ASSERT_EQ(Call("qiandao.php", {"hist0009", "demo1234", "P#C*&*<>"}).answer.field(1),
              "签到成功");
    EXPECT_EQ(store().SignIns(id).front().terminal, "PC");

    const ServerResponse history = History("hist0009");
    ASSERT_EQ(history.fieldCount(), 6u) << history.text();
    EXPECT_EQ(history.field(1), "成功");
    EXPECT_EQ(history.field(2), "9");
    EXPECT_EQ(history.field(3), "6.60");  // 30+120+80+120+60+90+40+70 and today's 50
    EXPECT_EQ(history.field(4), "1.20");
    EXPECT_EQ(history.field(5), Clock::Day(now - 5 * kDay));
    EXPECT_EQ(LoginTotals("hist0009"),
              (std::vector<std::string>{history.field(2), history.field(3), history.field(4),
                                        history.field(5)}));

    // The listing of the last seven days holds the same seven, with the same numbers.
    const std::string today = Clock::Day(now);
    const std::string listing =
        Call("chaxun.php", {"hist0009", "demo1234", "签到收入记录", "最近一周", today + " 00:00:00",
                            today + " 23:59:59", ""})
            .answer.text();
    const std::vector<std::string> lines = Split(listing, "\r\n");
    ASSERT_EQ(lines.size(), 9u) << listing;

    const std::vector<std::string> records = Split(history.field(6), "*&*");
    ASSERT_EQ(records.size(), 7u) << history.field(6);
    const std::int64_t newest[] = {50, 70, 40, 90, 60, 120, 80};  // today, yesterday, ...
    for (int daysAgo = 0; daysAgo < 7; ++daysAgo) {
        const std::vector<std::string> parts = Split(records[daysAgo], "#");
        ASSERT_EQ(parts.size(), 5u) << records[daysAgo];
        const std::vector<std::string> line = Split(lines[daysAgo + 1], "#<>#");
        EXPECT_EQ(parts[0], line[0]) << daysAgo;
        EXPECT_EQ(parts[0].size(), 16u) << daysAgo;
        EXPECT_EQ(parts[1], "手动") << daysAgo;
        EXPECT_EQ(parts[2], "PC") << daysAgo;  // two days ago's separators left out
        EXPECT_EQ(parts[3], FormatFen(newest[daysAgo])) << daysAgo;
        EXPECT_EQ(parts[4], Clock::DateTime(now - daysAgo * kDay)) << daysAgo;
    }
}

}  // namespace
}  // namespace velmora::service::testing
