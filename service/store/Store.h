#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/SqliteStatement.h"
#include "store/StoreRecords.h"

namespace velmora::service {

// Everything the service keeps, in one SQLite database: accounts, sign-ins, SMS codes, picture
// code sessions, the SMS outbox, avatars, account records, recharge orders, paid queries, top-ups,
// withdrawals, transfers, vouchers and level changes. One connection serves every thread; each
// operation holds the store's lock, and every change that must not be seen half done (a balance, a
// code, a password reset) runs in one transaction.
class Store {
public:
    // `path` is a database file (created when missing) or ":memory:". Throws, with one line
    // naming the file and the reason, when it cannot be opened, read or written (a missing or
    // read-only folder, a read-only file, a full disk, not a database).
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The database may grow to `pages` pages at most (never below its size now): tests stand a
    // full disk in with it. Beyond it a change fails with StoreUnavailable and rolls back.
    void LimitPages(std::int64_t pages);

    // Accounts.
    std::optional<Account> FindAccount(std::string_view name);
    std::int64_t AccountCount();
    // Inserts a whole account (demo data). False when the name is taken.
    bool InsertAccount(const Account& account);
    // Replaces a password hash only while it still equals `expected`, so that of two changes
    // made at once from the same old password exactly one wins. False when it no longer did.
    bool ReplacePasswordHash(std::int64_t id, std::string_view expected, std::string_view hash);
    bool ReplacePaymentHash(std::int64_t id, std::string_view expected, std::string_view hash);
    void SetAutoSignIn(std::int64_t id, bool automatic);
    // Replaces the account's mood line (the login answer's field 34).
    void SetMood(std::int64_t id, std::string_view mood);

    // Registration: checks the SMS code for the mobile, creates the account and uses the code
    // up, all at once.
    enum class Registration { Registered, WrongCode, NameTaken };
    Registration Register(const Account& account, std::string_view code, std::int64_t now,
                          int maxAttempts);

    // SMS codes: a new code for a mobile unless one was sent less than `interval` seconds ago;
    // the message goes to the outbox in the same transaction.
    bool IssueSmsCode(std::string_view mobile, std::string_view code, std::int64_t now,
                      std::int64_t interval, std::int64_t lifetime, std::string_view message);

    // Password recovery: both hashes replaced and the message queued, unless the last recovery
    // of the account was less than `interval` seconds ago.
    bool ResetPasswords(std::int64_t id, std::string_view passwordHash,
                        std::string_view paymentHash, std::int64_t now, std::int64_t interval,
                        std::string_view mobile, std::string_view message);

    // Picture code sessions: a code kept for a session until it expires or is taken.
    void SaveCaptcha(std::string_view session, std::string_view code, std::int64_t expiresAt,
                     std::int64_t now);
    // The session's code, removed so that it serves one attempt only; none when missing/expired.
    std::optional<std::string> TakeCaptcha(std::string_view session, std::int64_t now);

    // Daily sign-in: records it and pays it into the credit account. The new credit in fen, or
    // none when the account has already signed in that day.
    std::optional<std::int64_t> ClaimSignIn(std::int64_t id, const SignInEntry& entry);
    SignInSummary SummariseSignIns(std::int64_t id, std::string_view today);
    // The account's sign-ins, the newest first; only the newest `limit` with one.
    std::vector<SignInEntry> SignIns(std::int64_t id, std::optional<std::size_t> limit = {});

    // The SMS outbox.
    void AddOutbox(std::string_view mobile, std::string_view text, std::int64_t at);
    std::vector<OutboxMessage> Outbox();

    // Avatars: the JPEG bytes of an account's avatar file.
    void SaveAvatar(std::int64_t id, std::string_view jpeg);
    std::optional<std::string> AvatarOf(std::string_view name);
    bool HasAvatar(std::int64_t id);

    // Account records.
    void AddRecord(std::int64_t id, const AccountRecord& record);
    std::vector<AccountRecord> Records(std::int64_t id);

    // Recharge orders. Placing one moves its price from the account's available credit to its
    // frozen credit and stores the order as submitted, all at once; `balances` then holds the
    // account's new credit. Nothing changes when the available credit does not cover the price,
    // nor when the order number is taken already (the caller draws another).
    enum class Placement { Placed, InsufficientCredit, NumberTaken };
    Placement PlaceOrder(const Order& order, CreditBalances& balances);
    // Submitted orders due by `now`, the earliest first.
    std::vector<Order> DueOrders(std::int64_t now);
    // Completes a submitted order: delivered, its frozen price is consumed (state done);
    // refused, the price goes back to the available credit (state failed). The state, the
    // feedback time and the money change at once, and only while the order is still submitted:
    // false when it is not (any more), so each order completes once.
    bool FinishOrder(std::string_view number, bool delivered, std::int64_t now);
    std::optional<Order> FindOrder(std::string_view number);
    std::vector<Order> OrdersOf(std::int64_t accountId);

    // Paid verification queries. Charging one takes its price from the account's available credit
    // and stores the query, all at once; `availableFen` then holds the account's new available
    // credit. Nothing changes when the credit does not cover the price, nor when the query
    // number is taken already (the caller draws another).
    enum class Charge { Charged, InsufficientCredit, NumberTaken };
    Charge ChargeQuery(const QueryRecord& query, std::int64_t& availableFen);
    std::vector<QueryRecord> QueriesOf(std::int64_t accountId);

    // Funds (StoreFunds.cpp). Every change of a balance below is one transaction whose checks
    // are part of the statement that moves the money, so concurrent requests never overdraw and
    // money is never created or lost.

    // Top-ups. Creating one stores it as pending and changes no balance; false when its number
    // is taken already (the caller draws another).
    bool CreateTopUp(const TopUp& topUp);
    // Confirms a pending top-up whose token hashes to `tokenHash`: the state becomes paid and the
    // amount is added to the account's funds, at once. A second confirmation finds it paid and
    // changes nothing; an unknown number and a wrong token are refused alike. `topUp` receives
    // the top-up as it stands afterwards (unless refused).
    enum class TopUpConfirmation { Confirmed, AlreadyPaid, Refused };
    TopUpConfirmation ConfirmTopUp(std::string_view number, std::string_view tokenHash,
                                   std::int64_t now, TopUp& topUp);
    // The top-up of that number when `tokenHash` is its token's; none otherwise.
    std::optional<TopUp> FindTopUp(std::string_view number, std::string_view tokenHash);
    std::vector<TopUp> TopUpsOf(std::int64_t accountId);

    // Withdrawal card: replaces the account's card number, bank and remark.
    void BindCard(std::int64_t accountId, std::string_view cardNumber, std::string_view bankName,
                  std::string_view remark);

    // Withdrawals. Placing one moves its amount from the account's funds to its withdrawing funds,
    // sets the account's arrival time and stores the withdrawal (with the account's card) as
    // pending, all at once; `balances` then holds the new funds. Checked in this order, nothing
    // changing on a refusal: a card is bound, no other withdrawal is pending, the funds cover
    // the amount, the number is free (the caller draws another when it is not).
    enum class WithdrawalPlacement { Placed, NoCard, Pending, InsufficientFunds, NumberTaken };
    WithdrawalPlacement PlaceWithdrawal(const Withdrawal& withdrawal, FundBalances& balances);
    // Pending withdrawals due by `now`, the earliest first.
    std::vector<Withdrawal> DueWithdrawals(std::int64_t now);
    // Completes a pending withdrawal: the amount leaves the withdrawing funds (paid out to the
    // card), the account's arrival time is cleared and the state becomes done, at once and only
    // while it is pending: false when it is not (any more), so each completes once.
    bool FinishWithdrawal(std::string_view number, std::int64_t now);
    std::optional<Withdrawal> FindWithdrawal(std::string_view number);
    std::vector<Withdrawal> WithdrawalsOf(std::int64_t accountId);

    // Transfers between the funds and the available credit, in the transfer's direction: the
    // amount leaves one balance and joins the other, and the transfer is stored, at once;
    // `funds` and `credit` then hold the new balances. Nothing changes when the balance it
    // leaves does not cover it, nor when the number is taken (the caller draws another).
    enum class TransferResult { Moved, Insufficient, NumberTaken };
    TransferResult MoveFunds(const Transfer& transfer, std::int64_t& funds, std::int64_t& credit);
    std::vector<Transfer> TransfersOf(std::int64_t accountId);

    // Service levels (StoreLevels.cpp).

    // Stores a new unused voucher; false when the code is taken.
    bool AddVoucher(const Voucher& voucher);
    std::optional<Voucher> FindVoucher(std::string_view code);
    std::vector<Voucher> VouchersOwnedBy(std::int64_t accountId);
    // Accounts whose shops and apps are still being built: the login answer gives "无" for them
    // whatever their level includes.
    void MarkShopsInProgress(std::int64_t accountId);
    bool ShopsInProgress(std::int64_t accountId);

    // Buys a level: while the account is at `change.fromLevel`, takes `change.priceFen` from its
    // funds, uses the voucher `change.voucherCode` (unless empty), sets the level to
    // `change.toLevel` and stores the change, at once; with `newVouchers`, those are given to the
    // account too and become its task codes. Checked in this order, nothing changing on a
    // refusal: the level, the voucher (it exists and is unused), the funds, the number (the
    // caller draws another when it is taken). `fundsFen` then holds the new funds.
    enum class LevelPurchase {
        Bought,
        LevelChanged,
        InvalidVoucher,
        InsufficientFunds,
        NumberTaken
    };
    LevelPurchase BuyLevel(const LevelChange& change, const std::vector<Voucher>& newVouchers,
                           std::int64_t& fundsFen);
    std::vector<LevelChange> LevelChangesOf(std::int64_t accountId);

    // The record listing (StoreListing.cpp). Plain reads: each is one select under the store's
    // lock, by the tables' account indexes.

    // The account's records of `kind` made from `from` to `to` (seconds since the epoch, both
    // included), the newest first, at most `limit`. Orders count from their submission,
    // top-ups (the paid ones) from their creation, withdrawals from their request.
    ListedRecords ListRecords(std::int64_t accountId, RecordKind kind, std::int64_t from,
                              std::int64_t to, std::size_t limit);
    // The account's record of that number, of any kind (a sign-in by its SignInNumber), in the
    // list of its kind; every list is empty when the account has none of that number.
    ListedRecords FindRecord(std::int64_t accountId, std::string_view number);

    // How SQLite runs each statement the store has run so far: its text and the steps of its
    // plan ("SEARCH orders USING INDEX …", "SCAN outbox"), for the check that rows are picked by
    // an index.
    std::vector<std::pair<std::string, std::vector<std::string>>> QueryPlans();

private:
    void CreateSchema();
    void InsertOutbox(std::string_view mobile, std::string_view text, std::int64_t at);

    std::mutex mutex_;
    Connection db_;
};

}  // namespace velmora::service
