// chaxun.php: an account's records of each kind in a span of days, one record found by its
// number, and only ever the account's own.
#include <httplib.h>

#include <map>

#include "ServiceFixture.h"

namespace velmora::service::testing {
namespace {

constexpr const char* kPay = "pay123456";
// Seconds in a day, used to step from one day's boundary to the next.
constexpr std::int64_t kDay = 86400;

// The fields of a record line ("#<>#" between them), empty ones kept.
std::vector<std::string> FieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find("#<>#", from)) != std::string::npos; from = at + 4) {
        fields.push_back(line.substr(from, at - from));
    }
    fields.push_back(line.substr(from));
    return fields;
}

// The lines of an answer (CR LF between them).
std::vector<std::string> LinesOf(const std::string& answer) {
    // Works like FieldsOf; an answer ending in CR LF would give an empty last line, which
    // RecordsOf would then report as a missing end line.
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = answer.find("\r\n", from)) != std::string::npos; from = at + 2) {
        lines.push_back(answer.substr(from, at - from));
    }
    lines.push_back(answer.substr(from));
    return lines;
}

std::string DayOf(std::int64_t at) {
    return Clock::Day(at);
}

class RecordListingTest : public ServiceTest {
protected:
    // A listing as the client asks for it: the custom span's limits are sent with every span.
    std::string Chaxun(const std::string& user, const std::string& kind, const std::string& span,
                       const std::string& start = "", const std::string& end = "",
                       const std::string& number = "", const std::string& password = "demo1234") {
        // Both limits default to the whole of today by the service clock.
        const std::string today = DayOf(service().clock().now());
        return Call("chaxun.php",
                    {user, password, kind, span, start.empty() ? today + " 00:00:00" : start,
                     end.empty() ? today + " 23:59:59" : end, number})
            .answer.text();
    }

    // The record lines of a listing (its header and last line checked and left out).
    std::vector<std::vector<std::string>> RecordsOf(const std::string& answer,
                                                    const std::string& header) {
        const std::vector<std::string> lines = LinesOf(answer);
        EXPECT_GE(lines.size(), 3u) << answer;
        EXPECT_EQ(lines.front(), header) << answer;
        EXPECT_EQ(lines.back(), "查找完成") << answer;
        std::vector<std::vector<std::string>> records;
        // Skips the first line (the header) and the last one ("查找完成"): {header, r1, r2, end} gives
        // the records r1 and r2.
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            records.push_back(FieldsOf(lines[i]));
        }
        return records;
    }

    std::string SearchNumber(const std::string& user, const std::string& number) {
        // The span and limits are left at their defaults; a number search finds its record
        // whatever span is sent, as NumberFindsTheAccountsOwnRecordOfAnyKind shows.
        return Chaxun(user, "指定订单号", "今天", "", "", number);
    }

    // Confirms a top-up's payment page, as the payer's browser does.
    void ConfirmTopUp(const std::string& answer) {
        // The answer must contain a link, and its path from "/pay/" on is posted with pay=1 to the
        // service's outside port.
        const std::string link = answer.substr(answer.find("http://"));
        httplib::Client client("127.0.0.1", service().outsidePort());
        const httplib::Result result = client.Post(link.substr(link.find("/pay/")).c_str(), "pay=1",
                                                   "application/x-www-form-urlencoded");
        ASSERT_TRUE(result && result->status == 200);
    }

    // An order placed straight in the store, at a chosen time.
    void AddOrder(const std::string& user, const std::string& number, std::int64_t at) {
        // Goes straight into the store, so the submission time can be any second; the price is one
        // fen, and placement must report Placed.
        Order order;
        order.number = number;
        order.accountId = AccountNamed(user).id;
        order.kind = "话费充值";
        order.target = "13800138000";
        order.faceValue = "1";
        order.priceFen = 1;
        order.submittedAt = at;
        order.dueAt = at + 5;
        CreditBalances balances;
        ASSERT_EQ(store().PlaceOrder(order, balances), Store::Placement::Placed);
    }

    void AddSignIn(const std::string& user, std::int64_t at) {
        SignInEntry entry;
        // The day and the text time come from the same second, so the record's day always matches
        // its time.
        entry.day = DayOf(at);
        entry.amountFen = 50;
        entry.mode = "手动";
        entry.terminal = "PC";
        entry.at = Clock::DateTime(at);
        ASSERT_TRUE(store().ClaimSignIn(AccountNamed(user).id, entry));
    }
};

// One record of each kind made through the scripts, listed by its kind: each line's thirteen
// fields, and newest first.
TEST_F(RecordListingTest, EachKindListsItsRecordsInItsLine) {
    // The clock is frozen, so the times t0 and t1 read below are the exact times the records
    // carry.
    service().clock().freeze();
    MoveClockToNext(10);  // the whole test stays inside one day
    const std::int64_t t0 = service().clock().now();
    AddFundedAccount("list0001", 200000, 20000, "6217001234567893");
    const std::string user = "list0001";
    ASSERT_EQ(Call("chongzhijiekou.php",
                   {user, "demo1234", kPay, "话费充值", "13800138000", "100", "98.50"})
                  .answer.text(),
              "成功#<>#101.50#<>#98.50");
    // Ten seconds passes the order's five-second delay, so it completes at t1, and every record
    // made after this carries t1.
    service().clock().advance(10);
    ASSERT_EQ(service().CompleteDueOrders(), 1);
    const std::int64_t t1 = service().clock().now();
    ASSERT_EQ(Call("chongzhijiekou.php", {user, "demo1234", kPay, "固话充值", "021-88888888", "100",
                                          "98.50", "电信", "宽带"})
                  .answer.field(1),
              "成功");
    ASSERT_EQ(Call("qiandao.php", {user, "demo1234", "PC"}).answer.field(1), "签到成功");
    // qijian01 signs in too; its sign-in must never show in list0001's listing.
    ASSERT_EQ(Call("qiandao.php", {"qijian01", "demo1234", "PC"}).answer.field(1), "签到成功");
    // The quick-payment top-up of 12.50 is confirmed and becomes a record; the WeChat one stays
    // unconfirmed.
    const std::string paid =
        Call("jiakuan.php", {user, "demo1234", "kuaijie", "12.50", "1"}).answer.text();
    ConfirmTopUp(paid);
    // Pending top-ups are not records.
    ASSERT_FALSE(Call("jiakuan.php", {user, "demo1234", "weixin", "30", "1"}).answer.empty());
    const ServerResponse withdrawal = Call("tixian.php", {user, "demo1234", kPay, "100"}).answer;
    // Field 4 of this answer is the expected arrival text, which the record line repeats.
    ASSERT_EQ(withdrawal.field(1), "成功") << withdrawal.text();
    ASSERT_EQ(Call("bianminchaxun.php", {user, "demo1234", kPay, "手机号查询", "李明华",
                                         "110105198506120034", "13911112222"})
                  .answer.field(1),
              "一致");
    ASSERT_EQ(Call("shengji.php", {user, "demo1234", "升级", "企业标准版"}).answer.text(), "成功");

    const std::int64_t id = AccountNamed(user).id;
    const std::vector<Order> orders = store().OrdersOf(id);
    const std::vector<SignInEntry> signIns = store().SignIns(id);
    const std::vector<velmora::service::TopUp> topUps = store().TopUpsOf(id);
    const std::vector<velmora::service::Withdrawal> withdrawals = store().WithdrawalsOf(id);
    const std::vector<QueryRecord> queries = store().QueriesOf(id);
    const std::vector<LevelChange> changes = store().LevelChangesOf(id);
    // Exactly one record of each kind besides the two orders and two top-ups, so the listings
    // compared below cannot hold anything else; topUps[0] is the confirmed one.
    ASSERT_EQ(orders.size(), 2u);
    ASSERT_EQ(signIns.size(), 1u);
    ASSERT_EQ(topUps.size(), 2u);
    ASSERT_EQ(topUps[0].state, TopUpPaid);
    ASSERT_EQ(withdrawals.size(), 1u);
    ASSERT_EQ(queries.size(), 1u);
    ASSERT_EQ(changes.size(), 1u);

    char signInRow[8];
    // The sign-in's row id padded to six digits; with the day's digits this gives "QD", the eight
    // date digits, then e.g. 000007 for id 7.
    std::snprintf(signInRow, sizeof signInRow, "%06lld", static_cast<long long>(signIns[0].id));
    std::string signInNumber = "QD" + DayOf(t1) + signInRow;
    std::erase(signInNumber, '-');
    const std::string at0 = Clock::DateTime(t0);
    const std::string at1 = Clock::DateTime(t1);
    // Each line has thirteen fields: field 8 the state, 9 the submission time, 10 the finish time;
    // the open order shows "充值中" with a zero time, and the kind is shown under its listing name
    // ("宽带充值", "手机充值").
    const struct {
        const char* kind;
        std::vector<std::vector<std::string>> records;
    } cases[] = {
        {"缴费充值记录",
         {{orders[1].number, "宽带充值", "021-88888888", "", "", "", "100", "98.50", "充值中", at1,
           "0000-00-00 00:00:00", "", ""},
          {orders[0].number, "手机充值", "13800138000", "", "", "", "100", "98.50", "成功", at0,
           at1, "", ""}}},
        {"签到收入记录",
         {{signInNumber, "签到", "手动", "", "PC", "", "", "0.50", "成功", at1, "", "", ""}}},
        {"账户充值记录",
         {{topUps[0].number, "存入", "", "", "银联无卡快捷支付", "快捷支付", "", "12.50", "成功",
           at1, at1, "", ""}}},
        {"资金提现记录",
         {{withdrawals[0].number, "提现", "", "", "6217********7893", "", "", "100.00", "处理中",
           at1, "", "", "建设银行 预计" + withdrawal.field(4) + "到账"}}},
        {"综合查询记录",
         {{queries[0].number, "手机号效验", "李**", "", "110105********0034", "139****2222", "",
           "2.00", "成功", at1, "", "", "已扣费"}}},
        {"开通升级记录",
         {{changes[0].number, "升级", "个人专业版", "企业标准版", "", "", "", "1600.00", "成功",
           at1, "", "", ""}}},
    };
    for (const auto& c : cases) {
        // Every span that includes today lists the same records, and yesterday lists none of them.
        for (const char* span : {"今天", "最近一周", "最近三十天"}) {
            EXPECT_EQ(RecordsOf(Chaxun(user, c.kind, span), c.kind), c.records)
                << c.kind << " " << span;
        }
        EXPECT_EQ(Chaxun(user, c.kind, "昨天"), "没有找到记录") << c.kind;
    }

    // Once the withdrawal has arrived, its line says so.
    service().clock().advance(5 * kDay);
    ASSERT_GE(service().CompleteDueWithdrawals(), 1);
    const std::vector<std::vector<std::string>> arrived =
        RecordsOf(SearchNumber(user, withdrawals[0].number), "提现");
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0][8], "成功");
    EXPECT_EQ(arrived[0][12],
              "建设银行 已于" + Clock::DateTime(store().WithdrawalsOf(id)[0].doneAt) + "到账");
}

// Every record is found by its number, whatever span is chosen, with its kind word as the header
// line and the same line as in its listing; never by another account.
TEST_F(RecordListingTest, NumberFindsTheAccountsOwnRecordOfAnyKind) {
    AddFundedAccount("find0001", 300000, 20000, "6217001234567893");
    const std::string user = "find0001";
    // Each step names its script first, then its fields.
    const std::vector<std::vector<std::string>> steps = {
        {"chongzhijiekou.php", user, "demo1234", kPay, "流量充值", "13800138000", "100", "9.70",
         "移动"},
        {"qiandao.php", user, "demo1234", "PC"},
        {"tixian.php", user, "demo1234", kPay, "150"},
        {"bianminchaxun.php", user, "demo1234", kPay, "企业工商查询", "91440300MA5F3W8K1W"},
        {"shengji.php", user, "demo1234", "升级", "企业定制版"},
    };
    // Each makes one record (the listings below find exactly one of each kind).
    for (const std::vector<std::string>& step : steps) {
        ASSERT_FALSE(
            Call(step[0], std::vector<std::string>(step.begin() + 1, step.end())).answer.empty())
            << step[0];
    }
    // One confirmed top-up becomes a record; the second stays pending and must not be found.
    ConfirmTopUp(Call("jiakuan.php", {user, "demo1234", "zhifubao", "30", "1"}).answer.text());
    const std::string pending =
        Call("jiakuan.php", {user, "demo1234", "qq", "40", "1"}).answer.text();

    // The header line of a number search is the record's own kind word, such as "流量充值" for a data
    // order, not the name of the listing.
    const struct {
        const char* kind;
        const char* word;
    } kinds[] = {
        {"缴费充值记录", "流量充值"}, {"签到收入记录", "签到"},         {"账户充值记录", "存入"},
        {"资金提现记录", "提现"},     {"综合查询记录", "企业工商查询"}, {"开通升级记录", "升级"},
    };
    for (const auto& k : kinds) {
        const std::vector<std::string> lines = LinesOf(Chaxun(user, k.kind, "今天"));
        // Header, one record and the end line, so each kind has exactly one record.
        ASSERT_EQ(lines.size(), 3u) << k.kind;
        const std::string number = FieldsOf(lines[1])[0];
        EXPECT_EQ(number.size(), 16u) << k.kind;
        for (const char* span : {"今天", "昨天", "自定义日期"}) {
            // Limits far in the past and every span still find today's record, so a number search
            // ignores both.
            EXPECT_EQ(Chaxun(user, "指定订单号", span, "2000-01-01 00:00:00", "2000-01-01 23:59:59",
                             number),
                      std::string(k.word) + "\r\n" + lines[1] + "\r\n查找完成")
                << k.kind << " " << span;
        }
        // Blanks around the number are trimmed before the search.
        EXPECT_EQ(Chaxun(user, "指定订单号", "今天", "", "", " " + number + " "),
                  std::string(k.word) + "\r\n" + lines[1] + "\r\n查找完成")
            << "blanks around " << k.kind;
        EXPECT_EQ(SearchNumber("qijian01", number), "没有找到记录") << k.kind;
    }
    // The pending top-up's number is the sixteen characters after "/pay/" in its link.
    const std::string pendingNumber = pending.substr(pending.find("/pay/") + 5, 16);
    for (const std::string& number :
         {pendingNumber, std::string(), std::string("0000000000000000"),
          std::string("QD20240305000001"), std::string("QD2024030500000x")}) {
        EXPECT_EQ(SearchNumber(user, number), "没有找到记录") << number;
    }
}

// The spans are whole local days counted back from today; a custom span runs from the start
// time to the end time as sent. Orders are kept with their time in seconds, sign-ins with theirs
// as text: both are cut at the same seconds.
TEST_F(RecordListingTest, SpansCoverTheirDaysToTheSecond) {
    service().clock().freeze();
    MoveClockToNext(12);
    // Taken as the first second of today: 12 × 3600 + 1800 = 45000 seconds before now.
    const std::int64_t today = service().clock().now() - (12 * 3600 + 1800);
    AddFundedAccount("span0001", 0, 10000);
    // Pairs of times one second apart on either side of each span's edge; a week is today and the
    // six days before it, thirty days today and the twenty-nine before.
    const std::map<std::string, std::int64_t> times = {
        {"tomorrow", today + kDay},
        {"todayLast", today + kDay - 1},
        {"todayFirst", today},
        {"yesterdayLast", today - 1},
        {"yesterdayFirst", today - kDay},
        {"twoDaysAgoLast", today - kDay - 1},
        {"weekFirst", today - 6 * kDay},
        {"beforeWeek", today - 6 * kDay - 1},
        {"monthFirst", today - 29 * kDay},
        {"beforeMonth", today - 29 * kDay - 1},
    };
    int serial = 0;
    for (const auto& [name, at] : times) {
        // std::map visits the names alphabetically, so serials 11 to 20 follow the names, not the
        // times; every number has sixteen digits.
        AddOrder("span0001", "20000000000000" + std::to_string(10 + ++serial), at);
    }
    // One sign-in on each side of midnight, kept with its time as text.
    AddSignIn("span0001", today - 1);
    AddSignIn("span0001", today);

    const std::string yesterday = DayOf(today - kDay);
    const std::string weekAgo = DayOf(today - 6 * kDay);
    const std::string todayText = DayOf(today);
    // Custom limits are inclusive at both ends: from yesterday's last second to today's first
    // picks exactly the two boundary records, a start after the end finds nothing, and a start one
    // second past midnight leaves out the midnight sign-in.
    const struct {
        const char* kind;
        const char* span;
        std::string start;
        std::string end;
        std::vector<std::string> expected;  // newest first
    } cases[] = {
        {"缴费充值记录", "今天", "", "", {"todayLast", "todayFirst"}},
        {"缴费充值记录", "昨天", "", "", {"yesterdayLast", "yesterdayFirst"}},
        {"缴费充值记录",
         "最近一周",
         "",
         "",
         {"todayLast", "todayFirst", "yesterdayLast", "yesterdayFirst", "twoDaysAgoLast",
          "weekFirst"}},
        {"缴费充值记录",
         "最近三十天",
         "",
         "",
         {"todayLast", "todayFirst", "yesterdayLast", "yesterdayFirst", "twoDaysAgoLast",
          "weekFirst", "beforeWeek", "monthFirst"}},
        {"缴费充值记录",
         "自定义日期",
         yesterday + " 00:00:00",
         yesterday + " 23:59:59",
         {"yesterdayLast", "yesterdayFirst"}},
        {"缴费充值记录",
         "自定义日期",
         weekAgo + " 00:00:00",
         todayText + " 23:59:59",
         {"todayLast", "todayFirst", "yesterdayLast", "yesterdayFirst", "twoDaysAgoLast",
          "weekFirst"}},
        {"缴费充值记录",
         "自定义日期",
         yesterday + " 23:59:59",
         todayText + " 00:00:00",
         {"todayFirst", "yesterdayLast"}},
        {"缴费充值记录", "自定义日期", todayText + " 00:00:00", yesterday + " 23:59:59", {}},
        {"签到收入记录", "今天", "", "", {"todayFirst"}},
        {"签到收入记录", "昨天", "", "", {"yesterdayLast"}},
        {"签到收入记录",
         "自定义日期",
         yesterday + " 23:59:59",
         todayText + " 00:00:00",
         {"todayFirst", "yesterdayLast"}},
        {"签到收入记录", "自定义日期", todayText + " 00:00:01", todayText + " 23:59:59", {}},
    };
    for (const auto& c : cases) {
        const std::string answer = Chaxun("span0001", c.kind, c.span, c.start, c.end);
        const std::string label = std::string(c.kind) + " " + c.span + " " + c.start;
        if (c.expected.empty()) {
            EXPECT_EQ(answer, "没有找到记录") << label;
            continue;
        }
        std::vector<std::string> listed;
        for (const std::vector<std::string>& record : RecordsOf(answer, c.kind)) {
            // Field 9 is the submission time, compared as formatted text in the order listed.
            listed.push_back(record.at(9));
        }
        std::vector<std::string> expected;
        for (const std::string& name : c.expected) {
            expected.push_back(Clock::DateTime(times.at(name)));
        }
        EXPECT_EQ(listed, expected) << label;
    }
}

TEST_F(RecordListingTest, RefusalsAndEmptyListings) {
    AddFundedAccount("none0001", 0, 0);
    // A wrong password is refused even when the kind is unknown, so login is checked before the
    // kind and span.
    const struct {
        const char* name;
        std::vector<std::string> fields;
        const char* expected;
    } cases[] = {
        {"wrong password",
         {"qijian01", "demo12345", "签到收入记录", "最近三十天", "", "", ""},
         "登录失败"},
        {"unknown user", {"nobody99", "demo1234", "签到收入记录", "今天", "", "", ""}, "登录失败"},
        {"login before kind", {"qijian01", "bad", "全部记录", "今天", "", "", ""}, "登录失败"},
        {"unknown kind", {"qijian01", "demo1234", "转账记录", "今天", "", "", ""}, "参数错误"},
        {"unknown span", {"qijian01", "demo1234", "签到收入记录", "本月", "", "", ""}, "参数错误"},
        {"unknown span with a number",
         {"qijian01", "demo1234", "指定订单号", "全部", "", "", "2024030512345678"},
         "参数错误"},
        {"nothing of the kind",
         {"none0001", "demo1234", "签到收入记录", "最近三十天", "", "", ""},
         "没有找到记录"},
        {"no number", {"none0001", "demo1234", "指定订单号", "今天", "", "", ""}, "没有找到记录"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Call("chaxun.php", c.fields).answer.text(), c.expected) << c.name;
    }
    for (const char* kind : {"缴费充值记录", "签到收入记录", "账户充值记录", "资金提现记录",
                             "综合查询记录", "开通升级记录"}) {
        EXPECT_EQ(Chaxun("none0001", kind, "最近三十天"), "没有找到记录") << kind;
    }
    // A custom span's limits must be local times as the client writes them.
    for (const char* bad :
         {"2024-13-01 00:00:00", "2024-02-30 00:00:00", "2024-03-05 24:00:00", "2024-3-5 00:00:00",
          "2024-03-05", "2024-03-05T00:00:00", "", "abcd-ef-gh ij:kl:mn"}) {
        // Each bad value is tried once as the start and once as the end, beside a valid other
        // limit.
        for (const std::pair<std::string, std::string>& limits :
             {std::pair<std::string, std::string>{bad, "2024-03-05 23:59:59"},
              std::pair<std::string, std::string>{"2024-03-05 00:00:00", bad}}) {
            EXPECT_EQ(Call("chaxun.php", {"qijian01", "demo1234", "签到收入记录", "自定义日期",
                                          limits.first, limits.second, ""})
                          .answer.text(),
                      "参数错误")
                << limits.first << " / " << limits.second;
        }
    }
    // Six fields instead of seven is a format error, not a parameter error.
    EXPECT_EQ(
        Call("chaxun.php", {"qijian01", "demo1234", "签到收入记录", "今天", "", ""}).answer.text(),
        "请求格式错误");
}

// A listing carries the newest 500 records and no more.
TEST_F(RecordListingTest, ListingKeepsTheNewestFiveHundred) {
    service().clock().freeze();
    MoveClockToNext(12);
    const std::int64_t now = service().clock().now();
    AddFundedAccount("many0001", 0, 1000);
    // 501 orders one second apart, all within today, i = 0 newest; the sixteen-digit numbers fit
    // the twenty-byte buffer.
    for (int i = 0; i < 501; ++i) {
        char number[20];
        std::snprintf(number, sizeof number, "30000000%08d", i);
        AddOrder("many0001", number, now - i);
    }
    const std::vector<std::vector<std::string>> records =
        RecordsOf(Chaxun("many0001", "缴费充值记录", "今天"), "缴费充值记录");
    ASSERT_EQ(records.size(), 500u);
    // The newest comes first and the 500th is i = 499; the oldest, i = 500, is left out.
    EXPECT_EQ(records.front()[0], "3000000000000000");
    EXPECT_EQ(records.back()[0], "3000000000000499");
    EXPECT_EQ(records.back()[9], Clock::DateTime(now - 499));
}

}  // namespace
}  // namespace velmora::service::testing
