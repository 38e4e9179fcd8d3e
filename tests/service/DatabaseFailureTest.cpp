// A database the service cannot use: at start, one line naming the file and the reason and a
// failed exit; a disk that fills up while it runs, a refusal that changes nothing, and the same
// request working again once there is room.
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ServiceFixture.h"
#include "ServiceProcess.h"
#include "rules/PasswordHash.h"
#include "scripts/Answer.h"

namespace velmora::service::testing {
namespace {

namespace fs = std::filesystem;

// A folder of its own under the temporary folder, removed afterwards; readable by everyone, so
// that the program can run as another user in it.
class Scratch {
public:
    Scratch() : path_(fs::temp_directory_path() / ("velmora-db-" + RandomToken())) {
        fs::create_directories(path_);
        chmod(path_.c_str(), 0755);
    }
    ~Scratch() {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(path_, ignored)) {
            chmod(entry.path().c_str(), 0777);
        }
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A folder with `mode` in the scratch folder.
fs::path Folder(const Scratch& scratch, const std::string& name, mode_t mode) {
    const fs::path folder = scratch.path() / name;
    fs::create_directories(folder);
    chmod(folder.c_str(), mode);
    return folder;
}

// A database file made by a store, then given `mode`.
fs::path Database(const fs::path& folder, mode_t mode) {
    chmod(folder.c_str(), 0777);
    const fs::path file = folder / "service.db";
    { Store store(file.string()); }
    chmod(file.c_str(), mode);
    return file;
}

TEST(DatabaseStartTest, ADatabaseItCannotUseIsNamedInOneLineAndStopsTheStart) {
    Scratch scratch;
    const struct {
        const char* what;
        std::function<fs::path()> make;  // the --db path
        std::string reason;
    } cases[] = {
        {"a folder that does not exist", [&] { return scratch.path() / "missing" / "service.db"; },
         "the folder " + (scratch.path() / "missing").string() + " does not exist"},
        {"a new file in a folder it may not write",
         [&] { return Folder(scratch, "locked", 0555) / "service.db"; },
         "the folder " + (scratch.path() / "locked").string() + " is not writable"},
        {"a read-only file", [&] { return Database(Folder(scratch, "open", 0777), 0444); },
         "the file is read-only"},
        {"a file in a folder it may not write",
         [&] {
             const fs::path file = Database(Folder(scratch, "shut", 0777), 0666);
             chmod(file.parent_path().c_str(), 0555);
             return file;
         },
         "the folder " + (scratch.path() / "shut").string() + " is not writable"},
        {"a file that is not a database",
         [&] {
             const fs::path file = Folder(scratch, "junk", 0777) / "service.db";
             std::ofstream(file) << "not a database\n";
             chmod(file.c_str(), 0666);
             return file;
         },
         "file is not a database"},
        {"a folder", [&] { return Folder(scratch, "folder.db", 0777); }, "it is a folder"},
    };
    for (const auto& c : cases) {
        const fs::path database = c.make();
        // Root writes whatever it likes: the program runs as nobody then.
        ServiceProcess service(
            {"--db", database.string(), "--port", "0", "--file-port", "0", "--outside-port", "0"},
            (scratch.path() / "console.txt").string(), (scratch.path() / "errors.txt").string(),
            /*unprivileged=*/true);
        EXPECT_EQ(service.Wait(std::chrono::seconds(20)), 1) << c.what;
        EXPECT_EQ(service.errors(), "velmora-service: cannot use the database " +
                                        database.string() + ": " + c.reason + "\n")
            << c.what;
        EXPECT_EQ(service.console(), "") << c.what;
    }
}

TEST(DatabaseStartTest, ANewDatabaseIsReadableByItsOwnerAlone) {
    const Scratch scratch;
    const fs::path file = scratch.path() / "service.db";
    ServiceOptions options;
    options.database = file.string();
    std::ostringstream console;
    {
        Service service(options, console);
        ASSERT_TRUE(service.store().FindAccount("zhuanye01"));
        for (const fs::path& made : {file, fs::path(file.string() + "-wal")}) {
            SCOPED_TRACE(made.string());
            struct stat status {};
            ASSERT_EQ(stat(made.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0600u);
        }
    }
    // A file that was there keeps its mode.
    chmod(file.c_str(), 0640);
    { Service again(options, console); }
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

class FullDiskTest : public ServiceTest {
protected:
    // The account's balances as its kept records explain them from `start` (transfers, orders
    // not yet completed, sign-ins): a balance moved without its record shows here.
    std::array<std::int64_t, 3> Explained(const Account& start) {
        std::int64_t funds = start.fundsFen;
        std::int64_t credit = start.creditFen;
        std::int64_t frozen = start.frozenFen;
        for (const Transfer& transfer : store().TransfersOf(start.id)) {
            const std::int64_t toCredit =
                transfer.kind == TransferToCredit ? transfer.amountFen : -transfer.amountFen;
            funds -= toCredit;
            credit += toCredit;
        }
        for (const Order& order : store().OrdersOf(start.id)) {
            credit -= order.priceFen;
            frozen += order.priceFen;
        }
        for (const SignInEntry& entry : store().SignIns(start.id)) {
            credit += entry.amountFen;
        }
        return {funds, credit, frozen};
    }
    static std::array<std::int64_t, 3> Balances(const Account& a) {
        return {a.fundsFen, a.creditFen, a.frozenFen};
    }
};

// Each money operation, repeated until the database has no room: the refusal is the unavailable
// word, nothing of the failed one is kept (its balance move rolled back with its row), and with
// room again the same request succeeds.
TEST_F(FullDiskTest, AFullDiskRefusesAndChangesNothing) {
    const struct {
        const char* script;
        std::vector<std::string> fields;                   // after user name and login password
        const char* success;                               // field 1 of a success
        std::function<std::size_t(std::int64_t id)> kept;  // rows of that kind
        bool nextDay;                                      // once a day only
    } cases[] = {
        {"zhuanru.php",
         {"50"},
         "成功",
         [&](std::int64_t id) { return store().TransfersOf(id).size(); },
         false},
        {"zhuanchu.php",
         {"0.01"},
         "成功",
         [&](std::int64_t id) { return store().TransfersOf(id).size(); },
         false},
        {"chongzhijiekou.php",
         {"pay123456", "话费充值", "13800138000", "10", "9.95"},
         "成功",
         [&](std::int64_t id) { return store().OrdersOf(id).size(); },
         false},
        {"qiandao.php",
         {"PC"},
         "签到成功",
         [&](std::int64_t id) { return store().SignIns(id).size(); },
         true},
    };
    int n = 0;
    for (const auto& c : cases) {
        store().LimitPages(1 << 30);
        const std::string user = "full" + std::to_string(n++);
        AddFundedAccount(user, 10'000'000, 10'000'000);
        const Account start = AccountNamed(user);
        std::vector<std::string> fields = {user, "demo1234"};
        fields.insert(fields.end(), c.fields.begin(), c.fields.end());

        store().LimitPages(1);  // no room beyond what the database holds now
        std::size_t successes = 0;
        std::string refusal;
        for (int attempt = 0; attempt < 3000 && refusal.empty(); ++attempt) {
            if (c.nextDay) {
                service().clock().advance(86400);
            }
            const ServerResponse answer = Call(c.script, fields).answer;
            if (answer.field(1) == c.success) {
                ++successes;
            } else {
                refusal = answer.text();
            }
        }
        EXPECT_EQ(refusal, UnavailableWord) << c.script;
        EXPECT_EQ(refusal.find("成功"), std::string::npos) << c.script;

        const Account now = AccountNamed(user);
        EXPECT_EQ(Balances(now), Explained(start)) << c.script;
        EXPECT_EQ(c.kept(now.id), successes) << c.script;

        store().LimitPages(1 << 30);
        if (c.nextDay) {
            service().clock().advance(86400);
        }
        EXPECT_EQ(Call(c.script, fields).answer.field(1), c.success) << c.script;
        EXPECT_EQ(c.kept(now.id), successes + 1) << c.script;
    }
}

}  // namespace
}  // namespace velmora::service::testing
