// Eight clients for a minute against the real program over a database file: logins, refreshes,
// recharge orders (price, then order), transfers both ways, withdrawals, sign-ins and top-ups,
// all on the shared demo accounts. Every answer is a success or a refusal the balances, the day
// or the account's level explain; the books of every account balance at the end; and no
// password stands in clear in the database, the outbox or anything the program printed.
//
// VELMORA_LOAD_SECONDS shortens the run (a whole number of seconds).
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "ServiceProcess.h"
#include "protocol/Script.h"
#include "protocol/Transport.h"
#include "protocol/Version.h"
#include "rules/DailySignIn.h"
#include "rules/Money.h"
#include "rules/PasswordHash.h"
#include "store/SqliteStatement.h"
#include "store/StoreRecords.h"

namespace velmora::service::testing {
namespace {

constexpr int kLoadSeconds = 60;
constexpr int kClients = 8;
constexpr const char* kPassword = "demo1234";
constexpr const char* kPayment = "pay123456";
const std::vector<std::string> kAccounts = {"putong01", "zhuanye01", "biaozhun01", "dingzhi01",
                                            "qijian01"};

int LoadSeconds() {
    const char* text = std::getenv("VELMORA_LOAD_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 && seconds < kLoadSeconds ? seconds : kLoadSeconds;
}

// The refusals a script may give under this load besides its success, and why.
const std::map<std::string, std::vector<std::string>, std::less<>>& ExpectedRefusals() {
    static const std::map<std::string, std::vector<std::string>, std::less<>> refusals = {
        {"denglu.php", {}},
        {"shuaxin.php", {}},
        {"chaxunjinhuojia.php", {}},
        // putong01 holds no credit; the others spend theirs.
        {"chongzhijiekou.php", {"信用点账户余额不足"}},
        {"zhuanru.php", {"转入的资金不能大于账户可用资金"}},
        {"zhuanchu.php", {"转出的信用点不能大于账户可用信用点"}},
        // putong01 and dingzhi01 have no card; one withdrawal at a time; the funds.
        {"tixian.php",
         {"您尚未绑定提现银行卡,请先进行银行卡绑定",
          "为了您的账户资金安全,一个账户同时只能进行一笔资金提现,"
          "请等待您账户中上一提现订单处理完成后再次提交",
          "提现金额不能大于账户资金"}},
        // Once a day; putong01's level has no sign-in.
        {"qiandao.php", {"今日已签到,请勿重复签到", "当前级别不能签到"}},
        {"jiakuan.php", {}},
        {"pay", {}},
    };
    return refusals;
}

// What the clients saw, summed.
struct Tally {
    std::map<std::string, long> successes;
    std::map<std::string, long> refusals;  // "script: word"
    std::vector<std::string> unexpected;   // "script: answer", the first few
    long requests = 0;

    void Success(const std::string& script) {
        ++successes[script];
        ++requests;
    }
    // A refusal: counted when it is one the script may give, kept as unexpected otherwise.
    void Refusal(const std::string& script, const std::string& answer) {
        ++requests;
        const auto& allowed = ExpectedRefusals().at(script);
        if (std::find(allowed.begin(), allowed.end(), answer) != allowed.end()) {
            ++refusals[script + ": " + answer];
        } else if (unexpected.size() < 20) {
            unexpected.push_back(script + ": " + (answer.empty() ? "(no answer)" : answer));
        } else {
            unexpected.back() = "… more";
        }
    }
    void Add(const Tally& other) {
        for (const auto& [key, count] : other.successes) {
            successes[key] += count;
        }
        for (const auto& [key, count] : other.refusals) {
            refusals[key] += count;
        }
        for (const std::string& line : other.unexpected) {
            if (unexpected.size() < 40) {
                unexpected.push_back(line);
            }
        }
        requests += other.requests;
    }
};

// One client: its own transport, its own random choices.
class Client {
public:
    Client(int port, unsigned seed)
        : base_("http://127.0.0.1:" + std::to_string(port) + "/"), random_(seed) {}

    void RunOne() {
        const std::string& user = kAccounts[Pick(kAccounts.size())];
        // Weighted: refreshes most, as a running client sends them.
        static constexpr int kWeights[] = {2, 4, 2, 2, 2, 1, 1, 1};
        int roll = static_cast<int>(Pick(15));
        int operation = 0;
        while (roll >= kWeights[operation]) {
            roll -= kWeights[operation++];
        }
        switch (operation) {
            case 0:
                Expect("denglu.php", {user, kPassword, std::string(ClientVersion), "PC"},
                       "登录成功");
                break;
            case 1:
                Expect("shuaxin.php", {user, kPassword}, "刷新成功");
                break;
            case 2:
                Order(user);
                break;
            case 3:
                Expect("zhuanru.php", {user, kPassword, Yuan(5000, 20000)}, "成功");
                break;
            case 4:
                Expect("zhuanchu.php", {user, kPassword, Yuan(1, 15000)}, "成功");
                break;
            case 5:
                Expect("tixian.php", {user, kPassword, kPayment, Yuan(10000, 30000)}, "成功");
                break;
            case 6:
                Expect("qiandao.php", {user, kPassword, "PC"}, "签到成功");
                break;
            default:
                TopUp(user);
                break;
        }
    }

    Tally tally;

private:
    std::size_t Pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }
    // An amount from `low` to `high` fen, as typed ("123.45").
    std::string Yuan(std::int64_t low, std::int64_t high) {
        return FormatFen(std::uniform_int_distribution<std::int64_t>(low, high)(random_));
    }

    ServerResponse Call(const std::string& script, const std::vector<std::string>& fields) {
        return CallServerScript(transport_, base_, script, fields).answer;
    }

    // Field 1 of a success is `word`; anything else is a refusal.
    ServerResponse Expect(const std::string& script, const std::vector<std::string>& fields,
                          const std::string& word) {
        ServerResponse answer = Call(script, fields);
        if (answer.field(1) == word) {
            tally.Success(script);
        } else {
            tally.Refusal(script, answer.text());
        }
        return answer;
    }

    // The price first, then the order at that price; a target ending in 0000 is refused by the
    // carrier when the order completes, and its price goes back.
    void Order(const std::string& user) {
        static const char* kFaceValues[] = {"10", "20", "50", "100"};
        const std::string face = kFaceValues[Pick(4)];
        const std::string mobile =
            Pick(4) == 0 ? "13800130000" : "1380013" + std::to_string(1000 + Pick(8999));
        const ServerResponse price =
            Expect("chaxunjinhuojia.php", {user, kPassword, "话费", mobile, face}, "成功");
        if (price.field(1) != "成功") {
            return;
        }
        Expect("chongzhijiekou.php",
               {user, kPassword, kPayment, "话费充值", mobile, face, price.field(2)}, "成功");
    }

    // A top-up through the wallet channel, then its payment page confirmed.
    void TopUp(const std::string& user) {
        const ServerResponse link =
            Call("jiakuan.php", {user, kPassword, "zhifubao", Yuan(5000, 20000), "1"});
        const std::string prefix = "http://127.0.0.1:";
        if (link.text().rfind(prefix, 0) != 0) {
            tally.Refusal("jiakuan.php", link.text());
            return;
        }
        tally.Success("jiakuan.php");
        const std::string rest = link.text().substr(prefix.size());
        const std::size_t slash = rest.find('/');
        httplib::Client page("127.0.0.1", std::stoi(rest.substr(0, slash)));
        const httplib::Result paid =
            page.Post(rest.substr(slash).c_str(), "pay=1", "application/x-www-form-urlencoded");
        if (paid && paid->status == 200 && paid->body.find("支付成功") != std::string::npos) {
            tally.Success("pay");
        } else {
            tally.Refusal("pay", paid ? std::to_string(paid->status) : std::string());
        }
    }

    CurlTransport transport_;
    std::string base_;
    std::mt19937 random_;
};

// An account's books as the store's tables hold them, in fen.
struct Books {
    std::int64_t funds = 0, credit = 0, frozen = 0, withdrawing = 0, transferring = 0;
    std::int64_t ordersDelivered = 0, ordersSubmitted = 0, orders = 0;
    std::int64_t withdrawalsPaidOut = 0, withdrawalsPending = 0, withdrawals = 0;
    std::int64_t topUpsPaid = 0, topUpsPaidCount = 0;
    std::int64_t signIns = 0, manualSignIns = 0;
    std::int64_t transfers = 0, queries = 0, levelChanges = 0;

    // Money never made nor lost: what the account holds, plus what left it (delivered orders,
    // withdrawals paid out to the card, paid checks and levels), less what came in (paid
    // top-ups, sign-ins), is the same at every moment.
    std::int64_t Conserved() const {
        return funds + credit + frozen + withdrawing + transferring + ordersDelivered +
               withdrawalsPaidOut + queries + levelChanges - topUpsPaid - signIns;
    }
};

std::map<std::string, Books> ReadBooks(const std::string& database) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot read " << database;
        return {};
    }
    sqlite3_busy_timeout(db, 5000);
    std::map<std::string, Books> books;
    {
        SqliteStatement query(
            db,
            "SELECT a.name, a.funds_fen, a.credit_fen, a.frozen_fen, a.withdrawing_fen, "
            "a.transferring_fen, "
            "(SELECT COALESCE(SUM(price_fen), 0) FROM orders WHERE account_id = a.id AND state = "
            "?1), "
            "(SELECT COALESCE(SUM(price_fen), 0) FROM orders WHERE account_id = a.id AND state = "
            "?2), "
            "(SELECT COUNT(*) FROM orders WHERE account_id = a.id), "
            "(SELECT COALESCE(SUM(amount_fen), 0) FROM withdrawals WHERE account_id = a.id AND "
            "state = ?3), "
            "(SELECT COALESCE(SUM(amount_fen), 0) FROM withdrawals WHERE account_id = a.id AND "
            "state = ?4), "
            "(SELECT COUNT(*) FROM withdrawals WHERE account_id = a.id), "
            "(SELECT COALESCE(SUM(amount_fen), 0) FROM top_ups WHERE account_id = a.id AND state = "
            "?5), "
            "(SELECT COUNT(*) FROM top_ups WHERE account_id = a.id AND state = ?5), "
            "(SELECT COALESCE(SUM(amount_fen), 0) FROM sign_ins WHERE account_id = a.id), "
            "(SELECT COUNT(*) FROM sign_ins WHERE account_id = a.id AND mode = ?6), "
            "(SELECT COUNT(*) FROM transfers WHERE account_id = a.id), "
            "(SELECT COALESCE(SUM(price_fen), 0) FROM queries WHERE account_id = a.id), "
            "(SELECT COALESCE(SUM(price_fen), 0) FROM level_changes WHERE account_id = a.id) "
            "FROM accounts a");
        query.bind(1, OrderDone).bind(2, OrderSubmitted).bind(3, WithdrawalDone);
        query.bind(4, WithdrawalPending).bind(5, TopUpPaid).bind(6, ManualSignIn);
        while (query.step()) {
            Books& b = books[query.text(0)];
            std::int64_t* fields[] = {&b.funds,
                                      &b.credit,
                                      &b.frozen,
                                      &b.withdrawing,
                                      &b.transferring,
                                      &b.ordersDelivered,
                                      &b.ordersSubmitted,
                                      &b.orders,
                                      &b.withdrawalsPaidOut,
                                      &b.withdrawalsPending,
                                      &b.withdrawals,
                                      &b.topUpsPaid,
                                      &b.topUpsPaidCount,
                                      &b.signIns,
                                      &b.manualSignIns,
                                      &b.transfers,
                                      &b.queries,
                                      &b.levelChanges};
            for (int i = 0; i < static_cast<int>(std::size(fields)); ++i) {
                *fields[i] = query.integer(i + 1);
            }
        }
    }
    sqlite3_close(db);
    return books;
}

std::int64_t Sum(const std::map<std::string, Books>& books, std::int64_t Books::*field) {
    std::int64_t total = 0;
    for (const auto& [name, b] : books) {
        total += b.*field;
    }
    return total;
}

TEST(LoadTest, EightClientsMixingEveryMoneyOperation) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("velmora-load-" + RandomToken());
    fs::create_directories(folder);
    const std::string database = (folder / "service.db").string();
    const std::string outbox = (folder / "outbox.txt").string();
    const std::string consoleFile = (folder / "console.txt").string();
    const std::string errorFile = (folder / "errors.txt").string();

    ServiceProcess service({"--db", database, "--outbox", outbox, "--port", "0", "--file-port", "0",
                            "--outside-port", "0", "--complete-after", "1", "--log-requests"},
                           consoleFile, errorFile);
    const int port = service.WaitForScriptPort(std::chrono::seconds(20));
    ASSERT_GT(port, 0) << service.console() << service.errors();
    const std::map<std::string, Books> before = ReadBooks(database);
    ASSERT_EQ(before.size(), kAccounts.size());

    const int seconds = LoadSeconds();
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<Client>(port, 1000u + static_cast<unsigned>(i)));
        threads.emplace_back([&stop, client = clients.back().get()] {
            while (!stop.load()) {
                client->RunOne();
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    Tally tally;
    for (const auto& client : clients) {
        tally.Add(client->tally);
    }
    EXPECT_EQ(service.Stop(), 0) << service.errors();

    std::cout << "load: " << kClients << " clients, " << seconds << " s, " << tally.requests
              << " requests (" << tally.requests / std::max(seconds, 1) << "/s)\n";
    for (const auto& [script, count] : tally.successes) {
        std::cout << "  " << script << ": " << count << " succeeded\n";
    }
    for (const auto& [what, count] : tally.refusals) {
        std::cout << "  " << what << ": " << count << "\n";
    }

    // No answer beyond a success and the refusals the state explains.
    EXPECT_TRUE(tally.unexpected.empty()) << [&] {
        std::string lines;
        for (const std::string& line : tally.unexpected) {
            lines += line + "\n";
        }
        return lines;
    }();
    for (const char* script : {"denglu.php", "shuaxin.php", "chongzhijiekou.php", "zhuanru.php",
                               "zhuanchu.php", "pay"}) {
        EXPECT_GT(tally.successes[script], 0) << script << " never succeeded";
    }

    // The books balance, account by account.
    const std::map<std::string, Books> after = ReadBooks(database);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, was] : before) {
        const Books& now = after.at(name);
        EXPECT_EQ(now.Conserved(), was.Conserved()) << name;
        // What is frozen is what pending orders hold; what is withdrawing, pending withdrawals.
        EXPECT_EQ(now.frozen - was.frozen, now.ordersSubmitted - was.ordersSubmitted) << name;
        EXPECT_EQ(now.withdrawing - was.withdrawing,
                  now.withdrawalsPending - was.withdrawalsPending)
            << name;
        for (const std::int64_t balance : {now.funds, now.credit, now.frozen, now.withdrawing}) {
            EXPECT_GE(balance, 0) << name;
        }
        std::cout << "  books of " << name << ": held "
                  << FormatFen(was.funds + was.credit + was.frozen + was.withdrawing) << " -> "
                  << FormatFen(now.funds + now.credit + now.frozen + now.withdrawing)
                  << ", in: top-ups " << FormatFen(now.topUpsPaid - was.topUpsPaid)
                  << " + sign-ins " << FormatFen(now.signIns - was.signIns)
                  << ", out: delivered orders "
                  << FormatFen(now.ordersDelivered - was.ordersDelivered) << " + withdrawals "
                  << FormatFen(now.withdrawalsPaidOut - was.withdrawalsPaidOut) << "\n";
    }
    // Every success answered is one row kept, and no row was kept without one.
    const auto added = [&](std::int64_t Books::*field) {
        return Sum(after, field) - Sum(before, field);
    };
    EXPECT_EQ(added(&Books::orders), tally.successes["chongzhijiekou.php"]);
    EXPECT_EQ(added(&Books::transfers),
              tally.successes["zhuanru.php"] + tally.successes["zhuanchu.php"]);
    EXPECT_EQ(added(&Books::withdrawals), tally.successes["tixian.php"]);
    EXPECT_EQ(added(&Books::topUpsPaidCount), tally.successes["pay"]);
    EXPECT_EQ(added(&Books::manualSignIns), tally.successes["qiandao.php"]);

    // No password in clear anywhere the program wrote.
    const std::string console = service.console();
    EXPECT_NE(console.find("[request "), std::string::npos);  // it did log every request
    std::vector<std::string> files = {database, consoleFile, errorFile};
    for (const char* extra : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(database + extra)) {
            files.push_back(database + extra);
        }
    }
    if (fs::exists(outbox)) {
        files.push_back(outbox);
    }
    for (const std::string& file : files) {
        const std::string bytes = ReadWholeFile(file);
        EXPECT_EQ(bytes.find(kPassword), std::string::npos) << "the login password in " << file;
        EXPECT_EQ(bytes.find(kPayment), std::string::npos) << "the payment password in " << file;
    }
    EXPECT_GT(ReadWholeFile(database).size(), 0u);

    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace velmora::service::testing
