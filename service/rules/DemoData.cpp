/*
 * Fills an empty store with free vouchers and demo accounts from one fixed seed table, which also
 * supplies the list of demo names and levels. Each account is inserted and then read back for its
 * id, and only after that are its sign-in history, own vouchers, shop state, pending withdrawal
 * and sample records written against that id. Balances are adjusted before insertion so that the
 * store's own operations bring them to the seeded values: the pending withdrawal is added to
 * funds, and the sign-in history is subtracted from credit.
 */
#include "rules/DemoData.h"

#include <cstdio>

#include "rules/DailySignIn.h"
#include "rules/PasswordHash.h"
#include "rules/RechargeOrders.h"
#include "rules/ServiceLevels.h"
#include "rules/Withdrawals.h"

namespace velmora::service {
namespace {

// Days are counted as fixed steps of 86400 seconds back from the clock's current reading.
constexpr std::int64_t kDay = 86400;

// Money fields are in fen, and funds, frozenFen, withdrawingFen and creditFen are the values the
// account should show once seeding is done.
struct Seed {
    DemoAccount demo;
    std::string_view realName;
    std::string_view mobile;
    std::int64_t fundsFen;
    std::int64_t frozenFen;
    std::int64_t withdrawingFen;
    std::int64_t creditFen;
    std::string_view bankName;
    std::string_view cardNumber;
    std::string_view cardRemark;
    bool autoSignIn;
    int registeredDaysAgo;
    int signInDays;  // sign-ins on the days before today
    std::int64_t taskProgress;
    std::string_view mood;
    std::string_view managerName;
    std::string_view managerQq;
    // The codes are separated by "#"; an empty text gives the account no vouchers of its own.
    std::string_view vouchers;  // the two codes of task 1, above the basic level
    bool shopsBuilt;            // false: the shops and apps its level includes are being built
};

// The table is built once, on first use, and shared by DemoAccounts and SeedDemoData.
const std::vector<Seed>& Seeds() {
    static const std::vector<Seed> seeds = {
        {{"putong01", "demo1234", "pay123456", BasicLevel},
         "张小明",
         "13800138001",
         5000,
         0,
         0,
         0,
         "",
         "",
         "",
         false,
         12,
         0,
         0,
         "",
         "客服小蓝",
         "800095270",
         "",
         true},
        {{"zhuanye01", "demo1234", "pay123456", ProfessionalLevel},
         "李华",
         "13912345678",
         128050,
         0,
         0,
         32000,
         "招商银行",
         "6225880112345674",
         "深圳分行",
         false,
         45,
         5,
         0,
         "今天也要元气满满",
         "客服小蓝",
         "800095270",
         "VMZY8K3P2A#VMZY8K3P2B",
         true},
        {{"biaozhun01", "demo1234", "pay123456", EnterpriseStandardLevel},
         "王芳",
         "15098765432",
         560000,
         4500,
         50000,
         120000,
         "中国工商银行",
         "6222021001122334458",
         "广州天河支行",
         false,
         120,
         12,
         0,
         "生意兴隆",
         "周经理",
         "800012345",
         "VMBZ5N7Q2A#VMBZ5N7Q2B",
         true},
        {{"dingzhi01", "demo1234", "pay123456", EnterpriseCustomLevel},
         "赵强",
         "18612345678",
         830000,
         0,
         0,
         268000,
         "",
         "",
         "",
         true,
         200,
         20,
         0,
         "",
         "周经理",
         "800012345",
         "VMDZ6R4T2A#VMDZ6R4T2B",
         false},
        {{"qijian01", "demo1234", "pay123456", EnterpriseFlagshipLevel},
         "陈静",
         "13312345678",
         1200000,
         12000,
         0,
         888800,
         "中国建设银行",
         "6217001234567890122",
         "上海浦东支行",
         false,
         365,
         30,
         998,
         "诚信经营，服务至上",
         "林经理",
         "800066666",
         "VMQJ9W3X2A#VMQJ9W3X2B",
         true},
    };
    return seeds;
}

// Cash vouchers any account may use, listed in the README.
constexpr std::string_view kFreeVouchers[] = {"VMFREE0001", "VMFREE0002", "VMFREE0003"};

}  // namespace

const std::vector<DemoAccount>& DemoAccounts() {
    // The names and levels keep the seed table's order.
    static const std::vector<DemoAccount> accounts = [] {
        std::vector<DemoAccount> list;
        for (const Seed& seed : Seeds()) {
            list.push_back(seed.demo);
        }
        return list;
    }();
    return accounts;
}

void SeedDemoData(Store& store, const Clock& clock) {
    // Any existing account stops all seeding, so restarting on a filled database adds no vouchers,
    // accounts or records.
    if (store.AccountCount() > 0) {
        return;
    }
    // Free vouchers are stored without an owner id, unlike the per-account vouchers below.
    for (std::string_view code : kFreeVouchers) {
        Voucher voucher;
        voucher.code = code;
        voucher.valueFen = VoucherValueFen;
        store.AddVoucher(voucher);
    }
    const std::int64_t now = clock.now();
    int serial = 0;
    for (const Seed& seed : Seeds()) {
        Account a;
        a.name = seed.demo.name;
        a.passwordHash = HashSecret(seed.demo.password);
        a.paymentHash = HashSecret(seed.demo.paymentPassword);
        a.realName = seed.realName;
        a.mobile = seed.mobile;
        a.level = seed.demo.level;
        // A pending withdrawal is placed like any other below: the funds hold its amount until
        // then.
        a.fundsFen = seed.fundsFen + seed.withdrawingFen;
        a.frozenFen = seed.frozenFen;
        a.creditFen = seed.creditFen;
        a.bankName = seed.bankName;
        a.cardNumber = seed.cardNumber;
        a.cardRemark = seed.cardRemark;
        a.autoSignIn = seed.autoSignIn;
        a.taskCodes = seed.vouchers;  // task 1's two cash vouchers, stored below
        a.taskProgress = seed.taskProgress;
        a.registeredOn = Clock::Day(now - seed.registeredDaysAgo * kDay);
        a.mood = seed.mood;
        a.managerName = seed.managerName;
        a.managerQq = seed.managerQq;
        // The history is claimed like any sign-in, which pays it in: the seeded credit is what
        // the account holds afterwards.
        std::vector<SignInEntry> history;
        // Counting down claims the oldest day first, so the history is written in date order and
        // today is left unclaimed.
        for (int day = seed.signInDays; day >= 1; --day) {
            const std::int64_t at = now - day * kDay;
            SignInEntry entry;
            entry.day = Clock::Day(at);
            // Each day pays the level's amount plus 0, 10 or 20 fen depending on day % 3; day 5,
            // for example, adds 20.
            entry.amountFen = DailySignInFen(a.level) + (day % 3) * 10;
            entry.mode = std::string(seed.autoSignIn ? AutomaticSignIn : ManualSignIn);
            entry.terminal = "PC";
            entry.at =
                entry.day + (seed.autoSignIn ? " 08:00:0" : " 10:20:0") + std::to_string(day % 10);
            history.push_back(entry);
            // Subtracting each amount here means that claiming the entries afterwards, which pays
            // them in, brings the credit back to the seeded figure.
            a.creditFen -= entry.amountFen;
        }
        // If the insert fails, for example because the name is taken, the rest of that seed is
        // skipped; the account is then read back because the id is assigned by the store.
        if (!store.InsertAccount(a)) {
            continue;
        }
        const std::optional<Account> stored = store.FindAccount(a.name);
        if (!stored) {
            continue;
        }
        for (const SignInEntry& entry : history) {
            store.ClaimSignIn(stored->id, entry);
        }
        std::string_view codes = seed.vouchers;
        // "A#B" yields "A" and then "B"; when no "#" is left, the whole remainder is the last
        // code.
        while (!codes.empty()) {
            const std::size_t end = codes.find('#');
            Voucher voucher;
            voucher.code = codes.substr(0, end);
            voucher.ownerId = stored->id;
            voucher.valueFen = VoucherValueFen;
            store.AddVoucher(voucher);
            codes = end == std::string_view::npos ? std::string_view() : codes.substr(end + 1);
        }
        if (!seed.shopsBuilt) {
            store.MarkShopsInProgress(stored->id);
        }
        if (seed.withdrawingFen != 0) {
            // It arrives the day after tomorrow, and is completed then like any withdrawal.
            const WithdrawalArrival arrival = ArrivalOnDayOf(now + 2 * kDay);
            Withdrawal withdrawal;
            withdrawal.accountId = stored->id;
            withdrawal.amountFen = seed.withdrawingFen;
            withdrawal.requestedAt = now - kDay;
            withdrawal.arrival = arrival.text;
            withdrawal.dueAt = arrival.at;
            withdrawal.number = NewOrderNumber(withdrawal.requestedAt);
            FundBalances balances;
            store.PlaceWithdrawal(withdrawal, balances);
        }
        // Every account gets the same three sample records, dated 1, 3 and 6 days back.
        const struct {
            const char* kind;
            const char* target;
            std::int64_t amountFen;
            int daysAgo;
        } records[] = {{"话费充值", "13800138000", 9950, 1},
                       {"流量充值", "13912345678", 1000, 3},
                       {"账户充值", "微信支付", 50000, 6}};
        for (const auto& r : records) {
            char number[32];
            // The order number is "VM", the day and a four-digit serial, with the dashes removed
            // afterwards: serial 7 gives "VMyyyyMMdd0007". The serial runs across all accounts, so
            // the numbers stay distinct.
            std::snprintf(number, sizeof number, "VM%s%04d",
                          Clock::Day(now - r.daysAgo * kDay).c_str(), ++serial);
            std::string orderNumber(number);
            std::erase(orderNumber, '-');
            store.AddRecord(stored->id, {r.kind, orderNumber, r.target, r.amountFen, "成功",
                                         Clock::DateTime(now - r.daysAgo * kDay)});
        }
    }
}

}  // namespace velmora::service
