// Service levels: cash vouchers (yanzhengdyj.php), opening the professional level (kaitong.php),
// upgrading (shengji.php), and what the next login answer shows afterwards.
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "ServiceFixture.h"
#include "rules/DemoData.h"
#include "rules/Money.h"
#include "rules/PasswordHash.h"
#include "rules/ServiceLevels.h"
#include "scripts/Answer.h"

namespace velmora::service::testing {
namespace {

// Answer texts that several tests compare against; kNotHigher also counts as an allowed refusal
// when concurrent upgrades race.
constexpr const char* kNoOpeningNeeded = "当前级别无需开通";
constexpr const char* kInvalidVoucher = "现金抵用卷无效或已被使用";
constexpr const char* kInsufficientFunds = "账户余额不足";
constexpr const char* kNotHigher = "只能升级到高于当前级别的版本";

class LevelTest : public ServiceTest {
protected:
    // An account at `level` with login password "demo1234" and `fundsFen` in its funds.
    void AddLevelAccount(const std::string& name, std::string_view level, std::int64_t fundsFen) {
        Account account;
        account.name = name;
        account.passwordHash = HashSecret("demo1234");
        account.paymentHash = HashSecret("pay123456");
        account.realName = "测试用户";
        account.mobile = "13700001111";
        account.level = std::string(level);
        account.fundsFen = fundsFen;
        account.registeredOn = "2024-01-01";
        ASSERT_TRUE(store().InsertAccount(account));
    }
    // The voucher has no owner and is unused. The opening cases expect it to take 30000 off the
    // 99000 opening fee, which is why 69000 is the exact price when a voucher is given.
    void AddFreeVoucher(const std::string& code) {
        Voucher voucher;
        voucher.code = code;
        voucher.valueFen = VoucherValueFen;
        ASSERT_TRUE(store().AddVoucher(voucher));
    }
    // The script takes its arguments as user, password, code; checking a code only answers and
    // never marks it used.
    std::string CheckVoucher(const std::string& user, const std::string& code,
                             const std::string& password = "demo1234") {
        return Call("yanzhengdyj.php", {user, password, code}).answer.text();
    }
    // Arguments go as user, password, code, word. A code of "wu" asks for no voucher, and the word
    // must be "kt" or the script answers with its parameter error.
    std::string Open(const std::string& user, const std::string& code,
                     const std::string& password = "demo1234", const std::string& word = "kt") {
        return Call("kaitong.php", {user, password, code, word}).answer.text();
    }
    // Unlike kaitong.php, the word comes before the target here: user, password, word, target.
    std::string Upgrade(const std::string& user, const std::string& target,
                        const std::string& password = "demo1234",
                        const std::string& word = "升级") {
        return Call("shengji.php", {user, password, word, target}).answer.text();
    }
};

// Only the paid levels get a fee, in fen. The last name is none of the level constants and, like
// the basic level, yields std::nullopt. The upgrade prices further down are differences of these
// fees.
TEST_F(LevelTest, FeesAreTheClientsAndOnlyPaidLevelsHaveOne) {
    const std::pair<std::string_view, std::optional<std::int64_t>> fees[] = {
        {BasicLevel, std::nullopt},        {ProfessionalLevel, 99000},
        {EnterpriseStandardLevel, 259000}, {EnterpriseCustomLevel, 349000},
        {EnterpriseFlagshipLevel, 499000}, {"黄金版", std::nullopt},
    };
    for (const auto& [level, fee] : fees) {
        EXPECT_EQ(LevelFeeFen(level), fee) << level;
    }
}

// Every demo account above the basic level owns its two task codes as unused vouchers; the free
// codes belong to nobody.
TEST_F(LevelTest, DemoAccountsOwnTheirTaskCodesAsVouchers) {
    // Field 23 of the login answer carries the account's task codes joined by "#". Basic accounts
    // get an empty field and own no voucher.
    for (const DemoAccount& demo : DemoAccounts()) {
        const ServerResponse answer = Login(std::string(demo.name), "demo1234");
        const std::vector<Voucher> owned =
            store().VouchersOwnedBy(AccountNamed(std::string(demo.name)).id);
        if (demo.level == BasicLevel) {
            EXPECT_EQ(answer.field(23), "") << demo.name;
            EXPECT_TRUE(owned.empty()) << demo.name;
            continue;
        }
        // Any other level owns exactly two vouchers. Their order here must match the order of the
        // codes in field 23, and each is worth 30000 and still unused (usedBy 0).
        ASSERT_EQ(owned.size(), 2u) << demo.name;
        EXPECT_EQ(answer.field(23), owned[0].code + "#" + owned[1].code);
        for (const Voucher& voucher : owned) {
            EXPECT_EQ(voucher.valueFen, 30000);
            EXPECT_EQ(voucher.usedBy, 0);
        }
    }
    // An ownerId of 0 means the voucher has no owner; these free codes stay unused even though the
    // check test runs them.
    for (const char* code : {"VMFREE0001", "VMFREE0002", "VMFREE0003"}) {
        const std::optional<Voucher> voucher = store().FindVoucher(code);
        ASSERT_TRUE(voucher) << code;
        EXPECT_EQ(voucher->ownerId, 0);
        EXPECT_EQ(voucher->usedBy, 0);
    }
}

TEST_F(LevelTest, VoucherCheckAnswers) {
    // This voucher is used up by a real opening first; 100000 covers the 69000 voucher price, so
    // the ASSERT holds, and the voucher then serves as the used case below.
    AddFreeVoucher("VMUSED0001");
    AddLevelAccount("user0001", BasicLevel, 100000);
    ASSERT_EQ(Open("user0001", "VMUSED0001"), "成功");

    const struct {
        const char* user;
        const char* password;
        const char* code;
        const char* expected;
    } cases[] = {
        {"putong01", "demo1234", "VMFREE0001", "成功"},
        {"putong01", "demo1234", "VMZY8K3P2A", "成功"},  // another account's task code
        {"zhuanye01", "demo1234", "VMQJ9W3X2B", "成功"},
        {"putong01", "demo1234", "  vmfree0002 ", "成功"},  // as typed: blanks, lower case
        {"putong01", "demo1234", "VMUSED0001", "失败"},
        {"putong01", "demo1234", "VMNOSUCH01", "失败"},
        {"putong01", "demo1234", "", "失败"},
        {"putong01", "demo1234", "wu", "失败"},
        {"putong01", "wrong999", "VMFREE0001", "登录失败"},
        {"nobody01", "demo1234", "VMFREE0001", "登录失败"},
    };
    // Each case runs twice. If a check consumed a code, the second round of the first case would
    // come back as 失败, and so would the code with blanks and lower case.
    for (int round = 0; round < 2; ++round) {  // checking uses nothing up
        for (const auto& c : cases) {
            EXPECT_EQ(CheckVoucher(c.user, c.code, c.password), c.expected)
                << c.user << " " << c.code;
        }
    }
    // Direct proof that neither round set usedBy on a code that passed the check.
    EXPECT_EQ(store().FindVoucher("VMFREE0001")->usedBy, 0);
}

// Opening from the basic level, each case on a fresh account and voucher: the answer, and what
// is left afterwards.
TEST_F(LevelTest, OpeningPricesAndRefusals) {
    // Each row gives the starting funds, the code sent, the expected answer and the funds left.
    // For example, 150000 with "wu" pays the full 99000 and leaves 51000, while 98999 is one fen
    // short and keeps everything.
    const struct {
        std::int64_t fundsFen;
        const char* code;  // "wu", "VOUCHER" for a fresh unused one, "USED", or any other text
        const char* expected;
        std::int64_t fundsAfter;
    } cases[] = {
        {99000, "wu", "成功", 0},
        {150000, "wu", "成功", 51000},
        {98999, "wu", kInsufficientFunds, 98999},
        {69000, "VOUCHER", "成功", 0},
        {99000, "VOUCHER", "成功", 30000},
        {68999, "VOUCHER", kInsufficientFunds, 68999},
        {69000, "wu", kInsufficientFunds, 69000},
        {100000, "USED", kInvalidVoucher, 100000},
        {100000, "VMNOSUCH01", kInvalidVoucher, 100000},
        {100000, "", kInvalidVoucher, 100000},
        {100000, "WU", kInvalidVoucher, 100000},
    };
    // Every "USED" row reuses this one spent voucher, so it is prepared once before the loop.
    AddFreeVoucher("VMUSED0000");
    AddLevelAccount("used0000", BasicLevel, 100000);
    ASSERT_EQ(Open("used0000", "VMUSED0000"), "成功");

    int n = 0;
    for (const auto& c : cases) {
        // The pre-increment makes the names open1001, open1002 and so on. The same n also names
        // the row's fresh voucher, so accounts and vouchers never clash across rows.
        const std::string user = "open" + std::to_string(1000 + ++n);
        AddLevelAccount(user, BasicLevel, c.fundsFen);
        std::string code = c.code;
        if (code == "VOUCHER") {
            code = "VMCASE" + std::to_string(1000 + n);
            AddFreeVoucher(code);
        } else if (code == "USED") {
            code = "VMUSED0000";
        }
        SCOPED_TRACE(user + " " + code);
        EXPECT_EQ(Open(user, code), c.expected);
        const Account account = AccountNamed(user);
        EXPECT_EQ(account.fundsFen, c.fundsAfter);
        const std::vector<LevelChange> changes = store().LevelChangesOf(account.id);
        const std::vector<Voucher> owned = store().VouchersOwnedBy(account.id);
        // A refused opening must leave the level, the change history and the owned vouchers empty,
        // and a fresh voucher stays unused for later.
        if (std::string(c.expected) != "成功") {
            EXPECT_EQ(account.level, BasicLevel);
            EXPECT_TRUE(changes.empty());
            EXPECT_TRUE(owned.empty());
            if (std::string(c.code) == "VOUCHER") {
                EXPECT_EQ(store().FindVoucher(code)->usedBy, 0);  // still usable
            }
            continue;
        }
        EXPECT_EQ(account.level, ProfessionalLevel);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].kind, LevelOpening);
        EXPECT_EQ(changes[0].fromLevel, BasicLevel);
        EXPECT_EQ(changes[0].toLevel, ProfessionalLevel);
        // The recorded price is what the funds actually lost, e.g. 99000 - 30000 = 69000 for the
        // row that starts at 99000 with a voucher.
        EXPECT_EQ(changes[0].priceFen, c.fundsFen - c.fundsAfter);
        // Each level change carries a 16-character number; the file-database test below forces
        // clashes on these numbers.
        EXPECT_EQ(changes[0].number.size(), 16u);
        // A voucher opening records the code and marks it used by this account. After that, a
        // check of the code from another account fails.
        if (code != "wu") {
            EXPECT_EQ(changes[0].voucherCode, code);
            EXPECT_EQ(store().FindVoucher(code)->usedBy, account.id);
            EXPECT_EQ(CheckVoucher("putong01", code), "失败");
        } else {
            EXPECT_EQ(changes[0].voucherCode, "");
        }
        // The first task's two vouchers come with the level.
        ASSERT_EQ(owned.size(), 2u);
        EXPECT_EQ(account.taskCodes, owned[0].code + "#" + owned[1].code);
        EXPECT_NE(owned[0].code, owned[1].code);
        // The account's own new voucher passes the check straight away, since checking ignores who
        // owns a code.
        EXPECT_EQ(CheckVoucher(user, owned[0].code), "成功");
    }
}

// Non-basic accounts are refused whatever code they send. The last two rows show that putong01's
// 5000 fen cannot cover the 99000 fee, nor the 69000 price with a voucher.
TEST_F(LevelTest, OpeningRefusedOutsideTheBasicLevelAndForBadRequests) {
    const struct {
        const char* user;
        const char* password;
        const char* code;
        const char* word;
        const char* expected;
    } cases[] = {
        {"zhuanye01", "demo1234", "wu", "kt", kNoOpeningNeeded},
        {"biaozhun01", "demo1234", "VMFREE0001", "kt", kNoOpeningNeeded},
        {"qijian01", "demo1234", "wu", "kt", kNoOpeningNeeded},
        {"putong01", "wrong999", "wu", "kt", "登录失败"},
        {"putong01", "demo1234", "wu", "sj", "参数错误"},
        {"putong01", "demo1234", "wu", "kt", kInsufficientFunds},  // 50.00 funds
        {"putong01", "demo1234", "VMFREE0001", "kt", kInsufficientFunds},
    };
    // For every refusal, both level and funds are compared before and after, so a partial charge
    // would show here.
    for (const auto& c : cases) {
        const Account before = AccountNamed(c.user);
        EXPECT_EQ(Open(c.user, c.code, c.password, c.word), c.expected) << c.user << " " << c.word;
        const Account after = AccountNamed(c.user);
        EXPECT_EQ(after.level, before.level);
        EXPECT_EQ(after.fundsFen, before.fundsFen);
    }
    // The voucher sent with refused openings, including the insufficient-funds one, must stay
    // unused.
    EXPECT_EQ(store().FindVoucher("VMFREE0001")->usedBy, 0);
}

// Every pair of a level and a higher enterprise level, with exactly the price and one fen less.
TEST_F(LevelTest, UpgradePricesPerLevelPair) {
    // Each price is the difference of the two fees, e.g. 259000 - 99000 = 160000 and 499000 -
    // 349000 = 150000.
    const struct {
        std::string_view from;
        std::string_view to;
        std::int64_t priceFen;
    } pairs[] = {
        {ProfessionalLevel, EnterpriseStandardLevel, 160000},
        {ProfessionalLevel, EnterpriseCustomLevel, 250000},
        {ProfessionalLevel, EnterpriseFlagshipLevel, 400000},
        {EnterpriseStandardLevel, EnterpriseCustomLevel, 90000},
        {EnterpriseStandardLevel, EnterpriseFlagshipLevel, 240000},
        {EnterpriseCustomLevel, EnterpriseFlagshipLevel, 150000},
    };
    int n = 0;
    for (const auto& pair : pairs) {
        const std::string target(pair.to);
        SCOPED_TRACE(std::string(pair.from) + " -> " + target);
        // poor100n holds one fen less than the price and must be refused untouched; rich100n holds
        // exactly the price and must end at 0.
        const std::string poor = "poor" + std::to_string(1000 + ++n);
        AddLevelAccount(poor, pair.from, pair.priceFen - 1);
        EXPECT_EQ(Upgrade(poor, target), kInsufficientFunds);
        EXPECT_EQ(AccountNamed(poor).level, pair.from);
        EXPECT_EQ(AccountNamed(poor).fundsFen, pair.priceFen - 1);

        const std::string exact = "rich" + std::to_string(1000 + n);
        AddLevelAccount(exact, pair.from, pair.priceFen);
        EXPECT_EQ(Upgrade(exact, target), "成功");
        const Account account = AccountNamed(exact);
        EXPECT_EQ(account.level, pair.to);
        EXPECT_EQ(account.fundsFen, 0);
        const std::vector<LevelChange> changes = store().LevelChangesOf(account.id);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].kind, LevelUpgrade);
        EXPECT_EQ(changes[0].fromLevel, pair.from);
        EXPECT_EQ(changes[0].toLevel, pair.to);
        EXPECT_EQ(changes[0].priceFen, pair.priceFen);
        // The same upgrade again is no upgrade.
        EXPECT_EQ(Upgrade(exact, target), kNotHigher);
    }
}

// The cases cover equal or lower targets, the basic level, which has to open first, targets that
// are not enterprise levels, a wrong word, a wrong password, and zhuanye01's 128050 fen against a
// 160000 price.
TEST_F(LevelTest, UpgradeRefusals) {
    const struct {
        const char* user;
        const char* password;
        const char* word;
        std::string_view target;
        const char* expected;
    } cases[] = {
        {"dingzhi01", "demo1234", "升级", EnterpriseStandardLevel, kNotHigher},
        {"dingzhi01", "demo1234", "升级", EnterpriseCustomLevel, kNotHigher},
        {"biaozhun01", "demo1234", "升级", EnterpriseStandardLevel, kNotHigher},
        {"qijian01", "demo1234", "升级", EnterpriseFlagshipLevel, kNotHigher},
        {"qijian01", "demo1234", "升级", EnterpriseCustomLevel, kNotHigher},
        {"putong01", "demo1234", "升级", EnterpriseStandardLevel,
         "当前级别不能升级,请先开通个人专业版"},
        {"zhuanye01", "demo1234", "升级", ProfessionalLevel, "升级级别有误"},
        {"zhuanye01", "demo1234", "升级", BasicLevel, "升级级别有误"},
        {"zhuanye01", "demo1234", "升级", "黄金版", "升级级别有误"},
        {"zhuanye01", "demo1234", "开通", EnterpriseStandardLevel, "参数错误"},
        {"zhuanye01", "wrong999", "升级", EnterpriseStandardLevel, "登录失败"},
        // 1280.50 funds: the standard level (1600.00) is out of reach.
        {"zhuanye01", "demo1234", "升级", EnterpriseStandardLevel, kInsufficientFunds},
    };
    for (const auto& c : cases) {
        const Account before = AccountNamed(c.user);
        const std::string answer = Upgrade(c.user, std::string(c.target), c.password, c.word);
        EXPECT_EQ(answer, c.expected) << c.user << " " << c.target;
        // A second guard: no refusal text may contain the success word at all, not just differ
        // from it.
        EXPECT_EQ(answer.find("成功"), std::string::npos);
        const Account after = AccountNamed(c.user);
        EXPECT_EQ(after.level, before.level);
        EXPECT_EQ(after.fundsFen, before.fundsFen);
        // A refused upgrade writes no level change; these demo accounts start with an empty
        // history.
        EXPECT_TRUE(store().LevelChangesOf(after.id).empty());
    }
}

// The shop and app addresses of the login answer (fields 25 to 28) per demo account: pages of
// the outside site where the level includes them, "无" otherwise and while they are being built.
TEST_F(LevelTest, DemoAccountsShopAddresses) {
    // Flags per page, in the order of the pages array and of fields 25 to 28.
    const struct {
        const char* user;
        bool pc, wap, android, ios;
    } cases[] = {
        {"putong01", false, false, false, false},  {"zhuanye01", false, false, false, false},
        {"biaozhun01", true, false, false, false}, {"dingzhi01", false, false, false, false},
        {"qijian01", true, true, true, true},
    };
    const char* pages[] = {"pc", "wap", "android", "ios"};
    for (const auto& c : cases) {
        const ServerResponse answer = Login(c.user, "demo1234");
        const bool expected[] = {c.pc, c.wap, c.android, c.ios};
        for (int i = 0; i < 4; ++i) {
            const std::string url =
                outsideUrl(std::string("shop/") + c.user + "/" + pages[i] + ".html");
            // A page that is included is expected as the outside-site URL shop/<user>/<page>.html;
            // any other field must read "无".
            EXPECT_EQ(answer.field(25 + i), expected[i] ? url : "无") << c.user << " " << pages[i];
        }
    }
    // The one being built has a level with two of them.
    EXPECT_EQ(AccountNamed("dingzhi01").level, EnterpriseCustomLevel);
    EXPECT_TRUE(store().ShopsInProgress(AccountNamed("dingzhi01").id));
}

TEST_F(LevelTest, ShopPagesOnTheOutsideSite) {
    const std::pair<const char*, const char*> pages[] = {
        {"shop/qijian01/pc.html", "独立PC商城"},
        {"shop/qijian01/wap.html", "独立Wap手机商城"},
        {"shop/qijian01/android.html", "安卓APP应用"},
        {"shop/qijian01/ios.html", "IOS app应用"},
    };
    for (const auto& [path, title] : pages) {
        // Each shop page must name its kind of shop and the account it belongs to.
        const std::string page = Fetch(outsideUrl(path));
        EXPECT_NE(page.find(title), std::string::npos) << path;
        EXPECT_NE(page.find("qijian01"), std::string::npos) << path;
    }
    std::string headers;
    // An unknown page name and an unknown account both fetch an empty body, while a page outside
    // shop/ is served.
    EXPECT_EQ(Fetch(outsideUrl("shop/qijian01/mac.html"), &headers), "");
    EXPECT_EQ(Fetch(outsideUrl("shop/Q/pc.html")), "");
    EXPECT_NE(Fetch(outsideUrl("xieyi/zzfw.html")), "");
}

// From the basic level to the flagship one, step by step: each next login and refresh shows the
// new level, and the shops follow it.
TEST_F(LevelTest, NextLoginShowsTheNewLevelAndItsShops) {
    // The funds are exactly the four prices: 69000 for opening with a voucher, then 160000, 90000
    // and 150000 for the three upgrades. So the remainder goes 400000, 240000, 150000 and finally
    // 0.
    AddLevelAccount("climb001", BasicLevel, 69000 + 160000 + 90000 + 150000);
    const std::string shop = outsideUrl("shop/climb001/");
    const struct {
        const char* script;
        std::string_view level;
        std::int64_t fundsAfter;
        // The expected fields 25 to 28 after the step: the PC shop comes with the standard level,
        // WAP with the custom one, and both apps only with the flagship.
        std::string addresses[4];
    } steps[] = {
        {"kaitong.php", ProfessionalLevel, 400000, {"无", "无", "无", "无"}},
        {"shengji.php", EnterpriseStandardLevel, 240000, {shop + "pc.html", "无", "无", "无"}},
        {"shengji.php",
         EnterpriseCustomLevel,
         150000,
         {shop + "pc.html", shop + "wap.html", "无", "无"}},
        {"shengji.php",
         EnterpriseFlagshipLevel,
         0,
         {shop + "pc.html", shop + "wap.html", shop + "android.html", shop + "ios.html"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.level));
        // The only opening uses the free voucher VMFREE0003; every later step upgrades to the
        // row's level, which is one above the last.
        const std::string answer = std::string(step.script) == "kaitong.php"
                                       ? Open("climb001", "VMFREE0003")
                                       : Upgrade("climb001", std::string(step.level));
        ASSERT_EQ(answer, "成功");
        const ServerResponse login = Login("climb001", "demo1234");
        // Field 3 is the level and field 4 the funds formatted by FormatFen, and a fresh login
        // must show both right after each purchase.
        EXPECT_EQ(login.field(3), step.level);
        EXPECT_EQ(login.field(4), FormatFen(step.fundsAfter));
        EXPECT_EQ(login.field(23), AccountNamed("climb001").taskCodes);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(login.field(25 + i), step.addresses[i]) << i;
        }
        // shuaxin.php must report the same level and funds as the new login.
        const ServerResponse refresh = Call("shuaxin.php", {"climb001", "demo1234"}).answer;
        EXPECT_EQ(refresh.field(3), step.level);
        EXPECT_EQ(refresh.field(4), FormatFen(step.fundsAfter));
    }
    // One opening plus three upgrades leave four level changes.
    EXPECT_EQ(store().LevelChangesOf(AccountNamed("climb001").id).size(), 4u);
}

// The store's own checks, which decide when requests meet: a purchase whose voucher was used
// or whose level changed after the script read them changes nothing.
TEST_F(LevelTest, PurchaseRechecksTheVoucherAndTheLevelInItsTransaction) {
    AddFreeVoucher("VMSTALE001");
    AddLevelAccount("stale001", BasicLevel, 100000);
    AddLevelAccount("stale002", BasicLevel, 100000);
    // Builds a valid-looking opening for the store directly, bypassing the script. Each serial
    // gives a distinct number, so a refusal can only come from the voucher or the level.
    const auto opening = [this](const std::string& user, int serial) {
        LevelChange change;
        change.number = "2024010100000" + std::to_string(100 + serial);
        change.accountId = AccountNamed(user).id;
        change.kind = LevelOpening;
        change.fromLevel = BasicLevel;
        change.toLevel = ProfessionalLevel;
        change.priceFen = 69000;
        change.voucherCode = "VMSTALE001";
        return change;
    };
    // BuyLevel writes the account's remaining funds here on success; -1 makes it plain whether it
    // was written.
    std::int64_t funds = -1;
    // 100000 minus the 69000 price leaves 31000.
    EXPECT_EQ(store().BuyLevel(opening("stale001", 1), {}, funds), Store::LevelPurchase::Bought);
    EXPECT_EQ(funds, 31000);
    // stale002 passes the same voucher after stale001 used it; the store itself refuses and
    // charges nothing.
    EXPECT_EQ(store().BuyLevel(opening("stale002", 2), {}, funds),
              Store::LevelPurchase::InvalidVoucher);
    EXPECT_EQ(AccountNamed("stale002").fundsFen, 100000);
    EXPECT_EQ(AccountNamed("stale002").level, BasicLevel);

    LevelChange upgrade = opening("stale001", 3);
    upgrade.kind = LevelUpgrade;
    upgrade.voucherCode = "";
    // stale001 is at the professional level, so a fromLevel of the standard level no longer
    // matches. The store answers LevelChanged and keeps the funds and the single recorded change.
    upgrade.fromLevel = EnterpriseStandardLevel;  // read before another upgrade landed
    upgrade.toLevel = EnterpriseFlagshipLevel;
    upgrade.priceFen = 1000;
    EXPECT_EQ(store().BuyLevel(upgrade, {}, funds), Store::LevelPurchase::LevelChanged);
    EXPECT_EQ(AccountNamed("stale001").fundsFen, 31000);
    EXPECT_EQ(AccountNamed("stale001").level, ProfessionalLevel);
    EXPECT_EQ(store().LevelChangesOf(AccountNamed("stale001").id).size(), 1u);
}

// One voucher, many openings at once on different accounts: it is used exactly once.
TEST_F(LevelTest, ConcurrentOpeningsUseAVoucherOnce) {
    // Each of the twelve accounts holds exactly the 69000 voucher price, so only the one that gets
    // the voucher can open.
    constexpr int kAccounts = 12;
    AddFreeVoucher("VMRACE0001");
    for (int i = 0; i < kAccounts; ++i) {
        AddLevelAccount("race" + std::to_string(1000 + i), BasicLevel, 69000);
    }
    std::vector<std::string> answers(kAccounts);
    std::vector<std::thread> clients;
    for (int i = 0; i < kAccounts; ++i) {
        // Each thread uses its own CurlTransport and writes only its own answers slot; the joins
        // below come before any read of answers.
        clients.emplace_back([this, i, &answers] {
            CurlTransport transport;
            answers[i] = CallServerScript(
                             transport, scriptUrl(""), "kaitong.php",
                             {"race" + std::to_string(1000 + i), "demo1234", "VMRACE0001", "kt"})
                             .answer.text();
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    int opened = 0;
    for (int i = 0; i < kAccounts; ++i) {
        const Account account = AccountNamed("race" + std::to_string(1000 + i));
        // Exactly one winner owns the voucher's usedBy and has paid everything. Every other thread
        // must get kInvalidVoucher with funds and level unchanged.
        if (answers[i] == "成功") {
            ++opened;
            EXPECT_EQ(store().FindVoucher("VMRACE0001")->usedBy, account.id);
            EXPECT_EQ(account.fundsFen, 0);
            EXPECT_EQ(account.level, ProfessionalLevel);
        } else {
            EXPECT_EQ(answers[i], kInvalidVoucher);
            EXPECT_EQ(account.fundsFen, 69000);
            EXPECT_EQ(account.level, BasicLevel);
        }
    }
    EXPECT_EQ(opened, 1);
}

// Many upgrades of one account at once: whatever order they land in, the account pays exactly
// the difference between its first and its last level, once per upgrade that happened.
TEST_F(LevelTest, ConcurrentUpgradesNeverChargeTwice) {
    constexpr int kClients = 12;
    constexpr std::int64_t kFunds = 1000000;
    AddLevelAccount("many0001", ProfessionalLevel, kFunds);
    const std::string_view targets[] = {EnterpriseStandardLevel, EnterpriseCustomLevel,
                                        EnterpriseFlagshipLevel};
    std::vector<std::string> answers(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        // Targets cycle standard, custom, flagship by i % 3, so requests may land in any order and
        // some will find the target no longer higher.
        clients.emplace_back([this, i, &answers, &targets] {
            CurlTransport transport;
            answers[i] =
                CallServerScript(transport, scriptUrl(""), "shengji.php",
                                 {"many0001", "demo1234", "升级", std::string(targets[i % 3])})
                    .answer.text();
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    // A loser either finds its target already reached or passed, or finds that the level moved
    // under it.
    const std::set<std::string> refusals = {kNotHigher, "账户级别已变更,请重新登录后再试"};
    int upgraded = 0;
    for (const std::string& answer : answers) {
        if (answer == "成功") {
            ++upgraded;
        } else {
            EXPECT_TRUE(refusals.count(answer)) << answer;
        }
    }
    const Account account = AccountNamed("many0001");
    const std::vector<LevelChange> changes = store().LevelChangesOf(account.id);
    // Every success answer must match exactly one recorded change.
    ASSERT_EQ(static_cast<int>(changes.size()), upgraded);
    ASSERT_GE(upgraded, 1);
    std::string_view level = ProfessionalLevel;
    // The loop expects LevelChangesOf to return the changes in the order they happened. Each must
    // start where the previous ended and cost exactly the fee difference.
    for (const LevelChange& change : changes) {  // a chain of upgrades, each from the last
        EXPECT_EQ(change.fromLevel, level);
        EXPECT_EQ(change.priceFen, *LevelFeeFen(change.toLevel) - *LevelFeeFen(change.fromLevel));
        level = change.toLevel;
    }
    EXPECT_EQ(account.level, level);
    // The total depends only on the last level. For example, professional to flagship costs 400000
    // whether it went directly or through standard (160000 + 240000), leaving 600000.
    EXPECT_EQ(account.fundsFen, kFunds - (*LevelFeeFen(level) - *LevelFeeFen(ProfessionalLevel)));
}

// The same upgrade asked for many times at once happens once.
TEST_F(LevelTest, ConcurrentSameUpgradeHappensOnce) {
    constexpr int kClients = 10;
    AddLevelAccount("same0001", EnterpriseStandardLevel, 1000000);
    std::vector<std::string> answers(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([this, i, &answers] {
            CurlTransport transport;
            answers[i] = CallServerScript(
                             transport, scriptUrl(""), "shengji.php",
                             {"same0001", "demo1234", "升级", std::string(EnterpriseFlagshipLevel)})
                             .answer.text();
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    // Ten identical standard-to-flagship requests: one succeeds and 240000 is charged once.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "成功"), 1);
    EXPECT_EQ(AccountNamed("same0001").fundsFen, 1000000 - 240000);
    EXPECT_EQ(store().LevelChangesOf(AccountNamed("same0001").id).size(), 1u);
}

// The level purchases on a database file, which a second connection can change under them.
class LevelNumberTest : public LevelTest {
protected:
    // Replaces the fixture's setup so the service runs on a database file in the temp directory
    // that a second connection can open. A random token keeps concurrent runs apart.
    void SetUp() override {
        const std::filesystem::path temp = std::filesystem::temp_directory_path();
        const std::string token = RandomToken();
        database_ = (temp / ("velmora-levels-" + token + ".db")).string();
        outboxFile_ = (temp / ("velmora-outbox-" + token + ".txt")).string();
        ServiceOptions options = TestOptions();
        options.database = database_;
        service_ = std::make_unique<Service>(options, console_);
        std::string error;
        ASSERT_TRUE(service_->Start(error)) << error;
    }
    // Besides the database itself, removes the -wal and -shm files SQLite can leave beside it. The
    // error_code overload ignores files that are not there.
    void TearDown() override {
        LevelTest::TearDown();
        std::error_code ignored;
        for (const char* end : {"", "-wal", "-shm"}) {
            std::filesystem::remove(database_ + end, ignored);
        }
    }
    // Every new level change is refused as a taken number would be.
    void TakeEveryNumber() {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database_.c_str(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db,
                                    "CREATE TRIGGER every_number_taken BEFORE INSERT ON "
                                    "level_changes BEGIN SELECT RAISE(ABORT, 'taken'); END",
                                    nullptr, nullptr, nullptr);
        // The connection is closed before the result is asserted, so a failed ASSERT does not
        // leave it open.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK);
    }

    std::string database_;
};

// Drawing numbers again after a clash stops after a few tries: the purchase is refused as busy,
// nothing is paid and the level stays.
TEST_F(LevelNumberTest, APurchaseGivesUpWhenEveryNumberIsTaken) {
    AddLevelAccount("taken001", BasicLevel, 100000);
    AddLevelAccount("taken002", ProfessionalLevel, 300000);
    // Both accounts already exist; from here on, any purchase fails when it writes its level
    // change.
    TakeEveryNumber();
    const struct {
        const char* user;
        std::function<std::string()> buy;
        std::string_view level;
        std::int64_t funds;
    } cases[] = {
        {"taken001", [&] { return Open("taken001", "wu"); }, BasicLevel, 100000},
        {"taken002", [&] { return Upgrade("taken002", std::string(EnterpriseStandardLevel)); },
         ProfessionalLevel, 300000},
    };
    for (const auto& c : cases) {
        // Both an opening and an upgrade must give up with BusyWord, leaving the level, the funds
        // and the empty change history as they were.
        EXPECT_EQ(c.buy(), BusyWord) << c.user;
        const Account account = AccountNamed(c.user);
        EXPECT_EQ(account.level, c.level) << c.user;
        EXPECT_EQ(account.fundsFen, c.funds) << c.user;
        EXPECT_TRUE(store().LevelChangesOf(account.id).empty()) << c.user;
    }
}

}  // namespace
}  // namespace velmora::service::testing
