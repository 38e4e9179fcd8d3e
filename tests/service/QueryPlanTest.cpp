// Every statement behind a shop's daily requests that picks rows picks them by an index, so that a
// request costs the same in a store of a thousand records as in one of a million.
#include <algorithm>

#include "ServiceFixture.h"
#include "protocol/Version.h"

namespace velmora::service::testing {
namespace {

using QueryPlanTest = ServiceTest;

TEST_F(QueryPlanTest, EveryStatementThatPicksRowsSearchesAnIndex) {
    const std::string today = Clock::Day(service().clock().now());
    const std::string from = today + " 00:00:00";
    const std::string to = today + " 23:59:59";
    AddFundedAccount("jihua01", 500000, 500000, "6225880112345674");
    const std::vector<std::vector<std::string>> listings = {
        {"缴费充值记录", "今天"},       {"签到收入记录", "昨天"}, {"账户充值记录", "最近一周"},
        {"资金提现记录", "最近三十天"}, {"综合查询记录", "今天"}, {"开通升级记录", "自定义日期"},
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> calls = {
        {"denglu.php", {"jihua01", "demo1234", std::string(ClientVersion), "PC"}},
        {"shuaxin.php", {"jihua01", "demo1234"}},
        {"qiandao.php", {"jihua01", "demo1234", "PC"}},
        {"qiandaojilu.php", {"jihua01", "demo1234"}},
        {"chongzhijiekou.php",
         {"jihua01", "demo1234", "pay123456", "话费充值", "13800138000", "50", "49.6"}},
        {"tixian.php", {"jihua01", "demo1234", "pay123456", "100"}},
        {"zhuanru.php", {"jihua01", "demo1234", "60"}},
        {"chaxun.php", {"jihua01", "demo1234", "指定订单号", "今天", from, to, "D000000000000001"}},
        {"chaxun.php", {"jihua01", "demo1234", "指定订单号", "今天", from, to, "QD20240305000001"}},
    };
    for (const auto& [script, fields] : calls) {
        ASSERT_EQ(Call(script, fields).outcome, ScriptOutcome::Answered) << script;
    }
    for (const std::vector<std::string>& listing : listings) {
        ASSERT_EQ(Call("chaxun.php", {"jihua01", "demo1234", listing[0], listing[1], from, to, ""})
                      .outcome,
                  ScriptOutcome::Answered)
            << listing[0];
    }

    // A picture code: its session is kept and the expired ones swept out.
    ASSERT_FALSE(Fetch(scriptUrl("zhyzm.php")).empty());

    const auto plans = store().QueryPlans();
    for (const auto& [sql, steps] : plans) {
        // Statements without a condition read what they mean to read (the outbox, a count).
        if (sql.find(" WHERE ") == std::string::npos) {
            continue;
        }
        for (const std::string& step : steps) {
            EXPECT_FALSE(step.starts_with("SCAN ")) << sql << "\n  " << step;
        }
        // A listing reads only its span of the account's rows, already newest first: the index
        // bounds the listed time, and nothing is sorted afterwards.
        const std::size_t between = sql.find(" BETWEEN ");
        if (between == std::string::npos) {
            continue;
        }
        const std::string column =
            sql.substr(sql.rfind(' ', between - 1) + 1, between - sql.rfind(' ', between - 1) - 1);
        const bool bounded = std::any_of(steps.begin(), steps.end(), [&](const std::string& s) {
            return s.find("USING INDEX") != std::string::npos &&
                   s.find("account_id=? AND " + column + ">?") != std::string::npos;
        });
        EXPECT_TRUE(bounded) << sql;
        for (const std::string& step : steps) {
            EXPECT_EQ(step.find("TEMP B-TREE"), std::string::npos) << sql << "\n  " << step;
        }
    }
    // The listings of every kind were among them.
    for (const char* table :
         {"orders", "sign_ins", "top_ups", "withdrawals", "queries", "level_changes"}) {
        const bool listed = std::any_of(plans.begin(), plans.end(), [&](const auto& plan) {
            return plan.first.find(std::string(" FROM ") + table + " WHERE account_id") !=
                   std::string::npos;
        });
        EXPECT_TRUE(listed) << table;
    }
}

}  // namespace
}  // namespace velmora::service::testing
