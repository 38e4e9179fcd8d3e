// How the service's cost grows with its data: the store filled with 1,000, 100,000 and
// 1,000,000 recharge orders and as many other records (paid top-ups, withdrawals, verification
// queries and level changes), spread over 500 accounts and the last 90 days, then one account's
// requests timed on a kept-alive connection at each size: its records of today and of the last
// 30 days, one order found by its number, a login and a recharge order.
//
// The measured account holds the same records at every size (two orders a day and one of each
// other kind every few days), so its answers stay the same and what grows is only what the other
// accounts keep: with the right indexes the time should hardly move.
//
//   service_growth_bench [--sizes 1000,100000,1000000] [--rounds N]
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "protocol/Version.h"
#include "rules/Clock.h"
#include "rules/PasswordHash.h"
#include "rules/ServiceLevels.h"
#include "server/Service.h"
#include "store/StoreRecords.h"

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;
using velmora::service::Clock;

constexpr int kAccounts = 500;
constexpr int kDays = 90;
constexpr std::int64_t kDay = 86400;
constexpr const char* kUser = "zengzhang0001";  // the measured account: id 1
constexpr const char* kPassword = "demo1234";
constexpr const char* kPayment = "pay123456";

void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
    }
}

// One prepared insert, run once per row.
class Insert {
public:
    Insert(sqlite3* db, const char* sql) : db_(db) {
        Check(sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr), db, "prepare");
    }
    ~Insert() { sqlite3_finalize(statement_); }
    Insert& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Insert& bind(int index, std::string_view text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    void run() {
        Check(sqlite3_step(statement_), db_, "insert");
        sqlite3_reset(statement_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

std::string Number(char prefix, std::int64_t serial) {
    char text[24];
    std::snprintf(text, sizeof text, "%c%015lld", prefix, static_cast<long long>(serial));
    return text;
}

// Fills the schema the service made at `path` in one transaction with prepared inserts. The
// measured account's own records are the first ones; the other accounts take the rest.
void Fill(const std::string& path, std::int64_t rows, std::int64_t now) {
    sqlite3* db = nullptr;
    Check(sqlite3_open(path.c_str(), &db), db, "open");
    // No journal while filling: a fill that fails is thrown away whole. The service turns its
    // write-ahead log back on when it opens the file.
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; "
                       "PRAGMA cache_size = -65536; BEGIN",
                       nullptr, nullptr, nullptr),
          db, "begin");
    const std::string loginHash = velmora::service::HashSecret(kPassword);
    const std::string paymentHash = velmora::service::HashSecret(kPayment);
    {
        Insert account(db,
                       "INSERT INTO accounts (id, name, password_hash, payment_hash, real_name, "
                       "mobile, level, credit_fen, funds_fen, registered_on) "
                       "VALUES (?,?,?,?,'李华','13912345678',?,?,?,'2024-01-01')");
        for (int id = 1; id <= kAccounts; ++id) {
            char name[24];
            std::snprintf(name, sizeof name, "zengzhang%04d", id);
            account.bind(1, id).bind(2, name).bind(3, loginHash).bind(4, paymentHash);
            account.bind(5, velmora::service::ProfessionalLevel);
            account.bind(6, std::int64_t{1'000'000'000}).bind(7, std::int64_t{1'000'000}).run();
        }
        // The measured account's own sign-ins, one a day (the login sums them).
        Insert signIn(db,
                      "INSERT INTO sign_ins (account_id, day, amount_fen, mode, terminal, at) "
                      "VALUES (1, ?, 50, '手动签到', 'PC', ?)");
        for (int day = 1; day <= kDays; ++day) {
            const std::int64_t at = now - day * kDay;
            signIn.bind(1, Clock::Day(at)).bind(2, Clock::DateTime(at)).run();
        }

        Insert order(db,
                     "INSERT INTO orders (order_number, account_id, kind, target, face_value, "
                     "price_fen, option_text, extra_text, state, submitted_at, due_at, "
                     "feedback_at) VALUES (?,?,'话费充值','13800138000','50',4960,'','',?,?,?,?)");
        Insert topUp(db,
                     "INSERT INTO top_ups (top_up_number, account_id, channel, amount_fen, state, "
                     "token_hash, created_at, paid_at) VALUES (?,?,'zhifubao',10000,?,'',?,?)");
        Insert withdrawal(db,
                          "INSERT INTO withdrawals (withdrawal_number, account_id, amount_fen, "
                          "card_number, bank_name, state, requested_at, arrival, due_at, done_at) "
                          "VALUES (?,?,10000,'6225880112345674','招商银行',?,?,'',?,?)");
        Insert query(db,
                     "INSERT INTO queries (query_number, account_id, kind, person_name, "
                     "id_number, detail, price_fen, at) "
                     "VALUES (?,?,'身份证查询','李华','110101199003071234','一致',100,?)");
        Insert level(db,
                     "INSERT INTO level_changes (change_number, account_id, kind, from_level, "
                     "to_level, price_fen, voucher_code, at) VALUES (?,?,?,?,?,60000,'',?)");

        // Rows go in account by account, each account's oldest first, so that every index
        // grows at its end: a fill in random order spends its time in cache misses.
        std::mt19937_64 random(2024);
        std::uniform_int_distribution<std::int64_t> age(1, kDays * kDay - 1);
        const auto times = [&](int id, std::int64_t count, std::int64_t perDay) {
            std::vector<std::int64_t> at;
            for (std::int64_t i = 0; i < count; ++i) {
                at.push_back(id == 1 ? now - (i / perDay) * kDay - i % perDay - 1
                                     : now - age(random));
            }
            std::sort(at.begin(), at.end());
            return at;
        };
        // The measured account keeps its `mine`; the other accounts share the rest evenly.
        const auto share = [&](int id, std::int64_t total, std::int64_t mine) {
            if (id == 1) {
                return std::min(total, mine);
            }
            const std::int64_t rest = std::max<std::int64_t>(0, total - std::min(total, mine));
            return rest / (kAccounts - 1) + (id - 2 < rest % (kAccounts - 1) ? 1 : 0);
        };
        std::int64_t serial = 0;
        for (int id = 1; id <= kAccounts; ++id) {
            // Two orders a day for the measured account.
            const std::int64_t count = share(id, rows, 2 * kDays);
            for (const std::int64_t at : times(id, count, 2)) {
                order.bind(1, Number('D', serial++)).bind(2, id);
                order.bind(3, velmora::service::OrderDone);
                order.bind(4, at).bind(5, at + 5).bind(6, at + 5).run();
            }
        }
        // As many other records, a quarter of each kind; the measured account's one a day.
        for (int id = 1; id <= kAccounts; ++id) {
            const std::int64_t count = share(id, rows, kDays);
            std::int64_t kind = 0;
            for (const std::int64_t at : times(id, count, 1)) {
                const std::int64_t n = serial++;
                switch (kind++ % 4) {
                    case 0:
                        topUp.bind(1, Number('C', n)).bind(2, id);
                        topUp.bind(3, velmora::service::TopUpPaid).bind(4, at).bind(5, at).run();
                        break;
                    case 1:
                        withdrawal.bind(1, Number('T', n)).bind(2, id);
                        withdrawal.bind(3, velmora::service::WithdrawalDone).bind(4, at);
                        withdrawal.bind(5, at + kDay).bind(6, at + kDay).run();
                        break;
                    case 2:
                        query.bind(1, Number('Q', n)).bind(2, id).bind(3, at).run();
                        break;
                    default:
                        level.bind(1, Number('K', n)).bind(2, id);
                        level.bind(3, velmora::service::LevelUpgrade);
                        level.bind(4, velmora::service::BasicLevel);
                        level.bind(5, velmora::service::ProfessionalLevel).bind(6, at).run();
                        break;
                }
            }
        }
    }
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_close(db);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
    std::string name;
    double micros = 0;
};

// The median time of `rounds` posts of one request, in microseconds; the answer must hold
// `expected`.
double Time(httplib::Client& client, int rounds, const std::string& script,
            const std::function<std::vector<std::string>(int)>& fields,
            const std::string& expected) {
    const std::string want = velmora::Utf8ToGbk(expected);
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const std::string body = *velmora::BuildServerRequest(fields(i));
        const auto start = Steady::now();
        const httplib::Result result =
            client.Post("/" + script, body, "application/x-www-form-urlencoded");
        times.push_back(std::chrono::duration<double, std::micro>(Steady::now() - start).count());
        if (!result || result->body.find(want) == std::string::npos) {
            std::cerr << "service_growth_bench: " << script << " did not answer " << expected
                      << ": " << (result ? velmora::GbkToUtf8(result->body) : "no answer") << "\n";
            return -1;
        }
    }
    return Median(times);
}

std::vector<Figures> Measure(std::int64_t rows, int rounds, const fs::path& folder,
                             double& fillSeconds) {
    const std::string path = (folder / ("store-" + std::to_string(rows) + ".db")).string();
    velmora::service::ServiceOptions options;
    options.port = 0;
    options.filePort = 0;
    options.outsidePort = 0;
    options.database = path;
    options.seedDemoData = false;
    options.completeOrdersInBackground = false;
    std::ostringstream quiet;
    { velmora::service::Store schema(path); }
    const auto start = Steady::now();
    Fill(path, rows, velmora::service::Clock().now());
    fillSeconds = std::chrono::duration<double>(Steady::now() - start).count();

    velmora::service::Service service(options, quiet);
    std::string error;
    if (!service.Start(error)) {
        throw std::runtime_error(error);
    }
    httplib::Client client("127.0.0.1", service.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    const std::string today = Clock::Day(service.clock().now());
    const auto listing = [&](const char* span, const std::string& number = "") {
        const char* kind = number.empty() ? "缴费充值记录" : "指定订单号";
        return [=](int) {
            return std::vector<std::string>{
                kUser, kPassword, kind, span, today + " 00:00:00", today + " 23:59:59", number};
        };
    };
    std::vector<Figures> figures;
    // The login first: later requests find the password check kept.
    figures.push_back({"denglu.php", Time(
                                         client, rounds, "denglu.php",
                                         [](int) {
                                             return std::vector<std::string>{
                                                 kUser, kPassword,
                                                 std::string(velmora::ClientVersion), "PC"};
                                         },
                                         "登录成功")});
    figures.push_back(
        {"chaxun.php today", Time(client, rounds, "chaxun.php", listing("今天"), "查找完成")});
    figures.push_back({"chaxun.php 30 days",
                       Time(client, rounds, "chaxun.php", listing("最近三十天"), "查找完成")});
    figures.push_back(
        {"chaxun.php one order by number",
         Time(client, rounds, "chaxun.php", listing("今天", Number('D', 7)), "查找完成")});
    figures.push_back({"chongzhijiekou.php", Time(
                                                 client, rounds, "chongzhijiekou.php",
                                                 [](int) {
                                                     return std::vector<std::string>{
                                                         kUser,      kPassword,     kPayment,
                                                         "话费充值", "13800138000", "50",
                                                         "49.6"};
                                                 },
                                                 "成功")});
    service.Stop();
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::int64_t> sizes = {1'000, 100'000, 1'000'000};
    int rounds = 200;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--sizes") {
            sizes.clear();
            std::stringstream list(argv[i + 1]);
            for (std::string size; std::getline(list, size, ',');) {
                sizes.push_back(std::max<std::int64_t>(1, std::stoll(size)));
            }
        } else if (name == "--rounds") {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        }
    }
    const fs::path folder =
        fs::temp_directory_path() / ("velmora-growth-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    std::vector<std::vector<Figures>> table;
    try {
        for (const std::int64_t rows : sizes) {
            double fill = 0;
            table.push_back(Measure(rows, rounds, folder, fill));
            std::printf("  filled %lld orders and %lld other records in %.1f s\n",
                        static_cast<long long>(rows), static_cast<long long>(rows), fill);
            for (const char* end : {".db", ".db-wal", ".db-shm"}) {
                fs::remove(folder / ("store-" + std::to_string(rows) + end));
            }
        }
    } catch (const std::exception& failure) {
        std::cerr << "service_growth_bench: " << failure.what() << "\n";
        fs::remove_all(folder);
        return 1;
    }
    fs::remove_all(folder);

    std::printf("  %-34s", "median us per request, one account");
    for (const std::int64_t rows : sizes) {
        std::printf(" %12lld", static_cast<long long>(rows));
    }
    std::printf(" %8s %6s\n", "growth", "goal");
    for (std::size_t f = 0; f < table.front().size(); ++f) {
        std::printf("  %-34s", table.front()[f].name.c_str());
        for (const auto& figures : table) {
            std::printf(" %12.0f", figures[f].micros);
        }
        const double first = table.front()[f].micros;
        const double last = table.back()[f].micros;
        std::printf(" %7.2fx %6s\n", first > 0 ? last / first : 0.0, "<= 1.5");
    }
    return 0;
}
