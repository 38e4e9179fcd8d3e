// The program killed (SIGKILL) while clients place recharge orders, then started again on the same
// database: the books still balance, every order answered 成功 is there, and every pending order
// is completed exactly once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "ServiceProcess.h"
#include "protocol/Script.h"
#include "protocol/Transport.h"
#include "rules/PasswordHash.h"

namespace velmora::service::testing {
namespace {

using namespace std::chrono_literals;

// One account's credit as kept: available, frozen, the prices of delivered orders, of pending
// ones, and how many orders there are.
struct Credit {
    std::int64_t available = 0;
    std::int64_t frozen = 0;
    std::int64_t delivered = 0;
    std::int64_t pending = 0;
    std::int64_t orders = 0;
};

Credit ReadCredit(const std::string& database, const std::string& account) {
    sqlite3* db = nullptr;
    Credit credit;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << database;
        return credit;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(
        db,
        "SELECT a.credit_fen, a.frozen_fen, "
        "(SELECT COALESCE(SUM(price_fen), 0) FROM orders WHERE account_id = a.id AND "
        "state = '成功'), "
        "(SELECT COALESCE(SUM(price_fen), 0) FROM orders WHERE account_id = a.id AND "
        "state = '已提交'), "
        "(SELECT COUNT(*) FROM orders WHERE account_id = a.id) FROM accounts a WHERE a.name = ?",
        -1, &query, nullptr);
    sqlite3_bind_text(query, 1, account.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(query) == SQLITE_ROW) {
        credit = {sqlite3_column_int64(query, 0), sqlite3_column_int64(query, 1),
                  sqlite3_column_int64(query, 2), sqlite3_column_int64(query, 3),
                  sqlite3_column_int64(query, 4)};
    } else {
        ADD_FAILURE() << "no account " << account;
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return credit;
}

TEST(CrashTest, OrdersSurviveAKillAndPendingOnesCompleteOnceAfterTheRestart) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-crash-" + RandomToken());
    std::filesystem::create_directories(folder);
    const std::string database = (folder / "service.db").string();
    const std::vector<std::string> arguments = {
        "--db",           database, "--port",           "0", "--file-port", "0",
        "--outside-port", "0",      "--complete-after", "1"};
    const std::string account = "qijian01";

    std::atomic<int> answered{0};
    Credit before;
    {
        ServiceProcess service(arguments, (folder / "out1.txt").string(),
                               (folder / "err1.txt").string());
        const int port = service.WaitForScriptPort(20s);
        ASSERT_GT(port, 0) << service.errors();
        before = ReadCredit(database, account);
        const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
        std::atomic<bool> stop{false};
        std::vector<std::thread> clients;
        for (int i = 0; i < 4; ++i) {
            clients.emplace_back([&, i] {
                CurlTransport transport;
                // Every fourth target is refused by the carrier when it completes.
                for (int n = 0; !stop; ++n) {
                    const std::string mobile =
                        n % 4 == 0 ? "13800130000" : "1380013" + std::to_string(1000 + i * 7 + n);
                    const ScriptResult result = CallServerScript(
                        transport, base, "chongzhijiekou.php",
                        {account, "demo1234", "pay123456", "话费充值", mobile, "10", "9.95"});
                    if (result.answered() && result.answer.field(1) == "成功") {
                        answered.fetch_add(1);
                    }
                }
            });
        }
        // Orders complete a second after they are placed, so the kill meets some pending and some
        // being completed.
        std::this_thread::sleep_for(1800ms);
        service.Kill();
        stop = true;
        for (std::thread& client : clients) {
            client.join();
        }
    }
    ASSERT_GT(answered.load(), 0);
    const Credit killed = ReadCredit(database, account);
    // What was answered is kept; a few more may have been committed and not answered.
    EXPECT_GE(killed.orders - before.orders, answered.load());
    EXPECT_LE(killed.orders - before.orders, answered.load() + 4);
    EXPECT_EQ(killed.available + killed.frozen + killed.delivered,
              before.available + before.frozen + before.delivered);
    EXPECT_EQ(killed.frozen - killed.pending, before.frozen - before.pending);

    {
        ServiceProcess service(arguments, (folder / "out2.txt").string(),
                               (folder / "err2.txt").string());
        ASSERT_GT(service.WaitForScriptPort(20s), 0) << service.errors();
        // Due orders are completed at once; wait for the last ones to fall due.
        for (int i = 0; i < 60 && ReadCredit(database, account).pending != before.pending; ++i) {
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(service.Stop(), 0);
    }
    const Credit after = ReadCredit(database, account);
    EXPECT_EQ(after.orders, killed.orders);
    EXPECT_EQ(after.pending, before.pending);
    EXPECT_EQ(after.frozen, before.frozen);
    // Each order was charged or given back exactly once.
    EXPECT_EQ(after.available + after.delivered,
              killed.available + killed.delivered + killed.frozen - before.frozen);
    EXPECT_EQ(after.available + after.frozen + after.delivered,
              before.available + before.frozen + before.delivered);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velmora::service::testing
