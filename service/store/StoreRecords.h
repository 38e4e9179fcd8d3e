#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::service {

// One account as the store keeps it. Money in fen; passwords only as hashes.
struct Account {
    std::int64_t id = 0;
    std::string name;
    std::string passwordHash;
    std::string paymentHash;
    std::string realName;
    std::string mobile;
    std::string level;
    std::int64_t fundsFen = 0;
    std::int64_t frozenFen = 0;
    std::int64_t withdrawingFen = 0;
    std::int64_t creditFen = 0;
    std::int64_t transferringFen = 0;
    std::string bankName;
    std::string cardNumber;  // empty: no card bound
    std::string cardRemark;
    std::string withdrawalArrival;  // when the pending withdrawal arrives; empty without one
    bool autoSignIn = false;
    bool toolsDisabled = false;
    std::string taskCodes;  // two voucher codes joined by "#"
    std::int64_t taskProgress = 0;
    std::string shopUrl = "无";
    std::string wapShopUrl = "无";
    std::string androidAppUrl = "无";
    std::string iosAppUrl = "无";
    std::string registeredOn;  // "2024-03-05"
    std::string mood;
    std::string managerName;
    std::string managerQq;
    std::int64_t lastRecoveryAt = 0;  // when passwords were last recovered (epoch seconds)
};

// The sign-in history of an account, summed.
struct SignInSummary {
    int count = 0;
    std::int64_t totalFen = 0;
    std::int64_t bestFen = 0;  // the largest single sign-in
    std::string bestDay;       // its day; empty without sign-ins
    bool signedToday = false;
    std::int64_t todayFen = 0;
};

// One sign-in as stored.
struct SignInEntry {
    std::string day;  // "2024-03-05"
    std::int64_t amountFen = 0;
    std::string mode;      // "手动" or "自动"
    std::string terminal;  // "PC"
    std::string at;        // "2024-03-05 08:07:09"
    std::int64_t id = 0;   // the row, as read; not used when a sign-in is claimed
};

// Sign-ins are stored without a number. They are listed under one made from their day and row:
// "QD", the day ("20240305") and the row id in six digits, 16 characters that no drawn number
// (16 digits, see NewOrderNumber) can equal.
std::string SignInNumber(const SignInEntry& entry);

// One message of the SMS outbox.
struct OutboxMessage {
    std::string mobile;
    std::string text;
    std::int64_t at = 0;
};

// One line of an account's records (orders, top-ups, transfers ...).
struct AccountRecord {
    std::string kind;
    std::string orderNumber;
    std::string target;
    std::int64_t amountFen = 0;
    std::string state;
    std::string at;
};

// One recharge order as stored. Money in fen, times in seconds since the epoch.
struct Order {
    std::string number;  // 16 characters
    std::int64_t accountId = 0;
    std::string kind;  // "话费充值", "流量充值", "油卡充值", "腾讯充值", "固话充值"
    std::string target;
    std::string faceValue;  // face value, data size, or quantity (Tencent)
    std::int64_t priceFen = 0;
    std::string option;  // carrier, company or product name; empty for phone credit
    std::string extra;   // card holder's mobile, product code or line kind; empty when none
    std::string state;   // one of the three below
    std::int64_t submittedAt = 0;
    std::int64_t dueAt = 0;       // when the service completes it
    std::int64_t feedbackAt = 0;  // when it was completed; 0 while submitted
};

// The states of an order: submitted (its price frozen), then done (the frozen price consumed) or
// failed (the carrier refused it and the price went back to the available credit).
inline constexpr std::string_view OrderSubmitted = "已提交";
inline constexpr std::string_view OrderDone = "成功";
inline constexpr std::string_view OrderFailed = "失败";

// One charged verification query as kept: who asked which kind of check, when, and what it cost.
// The inputs are kept masked only, and the result never: the client tells its users that the
// service keeps the charge of a query, not what it found.
struct QueryRecord {
    std::string number;  // 16 characters, like an order number
    std::int64_t accountId = 0;
    std::string kind;  // "身份证查询", "手机号查询", "银行卡查询" or "企业工商查询"
    std::string personName;  // masked ("李**"); empty for enterprise queries
    std::string idNumber;    // masked ("110105********0034"); empty for enterprise queries
    std::string detail;      // masked mobile, bank card or enterprise key; empty for ID checks
    std::int64_t priceFen = 0;
    std::int64_t at = 0;  // seconds since the epoch
};

// An account's credit points: available, and frozen by submitted orders.
struct CreditBalances {
    std::int64_t availableFen = 0;
    std::int64_t frozenFen = 0;
};

// The money an account keeps outside its credit points: its funds, and the funds on their way to
// its bank card by a pending withdrawal.
struct FundBalances {
    std::int64_t fundsFen = 0;
    std::int64_t withdrawingFen = 0;
};

// One top-up as stored: asked for through a payment channel, paid once its payment page is
// confirmed. Money in fen, times in seconds since the epoch.
struct TopUp {
    std::string number;  // 16 characters, like an order number
    std::int64_t accountId = 0;
    std::string channel;  // "kuaijie", "qq", "zhifubao" or "weixin"
    std::int64_t amountFen = 0;
    std::string state;      // TopUpPending, then TopUpPaid
    std::string tokenHash;  // SHA-256 of the payment link's token; the token itself is not kept
    std::int64_t createdAt = 0;
    std::int64_t paidAt = 0;  // 0 while pending
};
inline constexpr std::string_view TopUpPending = "待支付";
inline constexpr std::string_view TopUpPaid = "成功";

// One withdrawal as stored: its amount leaves the funds for the withdrawing funds when it is
// asked for, and leaves the account when it arrives on the card.
struct Withdrawal {
    std::string number;  // 16 characters
    std::int64_t accountId = 0;
    std::int64_t amountFen = 0;
    std::string cardNumber;  // the card bound when it was asked for
    std::string bankName;
    std::string state;  // WithdrawalPending, then WithdrawalDone
    std::int64_t requestedAt = 0;
    std::string arrival;      // "2024-03-06 18:00", as the account's answers carry it
    std::int64_t dueAt = 0;   // the arrival as seconds since the epoch
    std::int64_t doneAt = 0;  // 0 while pending
};
inline constexpr std::string_view WithdrawalPending = "处理中";
inline constexpr std::string_view WithdrawalDone = "成功";

// One move between the funds and the available credit points, done at once.
struct Transfer {
    std::string number;  // 16 characters
    std::int64_t accountId = 0;
    std::string kind;  // TransferToCredit or TransferToFunds
    std::int64_t amountFen = 0;
    std::int64_t at = 0;
};
inline constexpr std::string_view TransferToCredit = "余额转信用点";
inline constexpr std::string_view TransferToFunds = "信用点转余额";

// One cash voucher: a code worth a fixed amount off the opening of the professional level, used
// once. Vouchers are handed to accounts (the two codes of their first task) or, for the demo,
// to nobody in particular; any account may use any unused code.
struct Voucher {
    std::string code;
    std::int64_t ownerId = 0;  // the account it was given to; 0 for a free one
    std::int64_t valueFen = 0;
    std::int64_t usedBy = 0;  // the account that used it; 0 while unused
    std::int64_t usedAt = 0;  // seconds since the epoch; 0 while unused
};

// One opening or upgrade of a service level, paid from the funds at once.
struct LevelChange {
    std::string number;  // 16 characters, like an order number
    std::int64_t accountId = 0;
    std::string kind;       // LevelOpening or LevelUpgrade
    std::string fromLevel;  // the level it was bought from
    std::string toLevel;
    std::int64_t priceFen = 0;  // what was taken from the funds (0 is never stored)
    std::string voucherCode;    // the voucher used; empty without one
    std::int64_t at = 0;
};
inline constexpr std::string_view LevelOpening = "开通";
inline constexpr std::string_view LevelUpgrade = "升级";

// The kinds of records an account's listing shows, each kept in its own table.
enum class RecordKind { Orders, SignIns, TopUps, Withdrawals, Queries, LevelChanges };

// An account's records as a listing reads them: those of one kind made in a span of time, or
// the one record a number names. Each list is newest first; top-ups are the paid ones only.
struct ListedRecords {
    std::vector<Order> orders;
    std::vector<SignInEntry> signIns;
    std::vector<TopUp> topUps;
    std::vector<Withdrawal> withdrawals;
    std::vector<QueryRecord> queries;
    std::vector<LevelChange> levelChanges;
};

}  // namespace velmora::service
