// The store's service levels: cash vouchers, level openings and upgrades, shops being built.
#include <stdexcept>

#include "store/SqliteStatement.h"
#include "store/Store.h"
#include "store/StoreRows.h"

namespace velmora::service {
namespace {

// ReadVoucher and InsertVoucher share this column order. used_by 0 marks a voucher as unused, and
// BuyLevel relies on that when it takes one.
constexpr const char* kVoucherColumns = "code, owner_id, value_fen, used_by, used_at";

Voucher ReadVoucher(const SqliteStatement& row) {
    Voucher v;
    int c = 0;
    v.code = row.text(c++);
    v.ownerId = row.integer(c++);
    v.valueFen = row.integer(c++);
    v.usedBy = row.integer(c++);
    v.usedAt = row.integer(c++);
    return v;
}

// Takes no lock, because callers hold mutex_. Returns false when the insert fails, which BuyLevel
// treats as a code drawn twice.
bool InsertVoucher(Connection& db, const Voucher& voucher) {
    SqliteStatement insert(
        db, std::string("INSERT INTO vouchers (") + kVoucherColumns + ") VALUES (?,?,?,?,?)");
    insert.bind(1, voucher.code).bind(2, voucher.ownerId).bind(3, voucher.valueFen);
    insert.bind(4, voucher.usedBy).bind(5, voucher.usedAt);
    return insert.execute();
}

}  // namespace

bool Store::AddVoucher(const Voucher& voucher) {
    std::lock_guard lock(mutex_);
    return InsertVoucher(db_, voucher);
}

std::optional<Voucher> Store::FindVoucher(std::string_view code) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(
        db_, std::string("SELECT ") + kVoucherColumns + " FROM vouchers WHERE code = ?");
    query.bind(1, code);
    if (!query.step()) {
        return std::nullopt;
    }
    return ReadVoucher(query);
}

// Returned in insertion order, by rowid.
std::vector<Voucher> Store::VouchersOwnedBy(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, std::string("SELECT ") + kVoucherColumns +
                                   " FROM vouchers WHERE owner_id = ? ORDER BY rowid");
    query.bind(1, accountId);
    std::vector<Voucher> vouchers;
    while (query.step()) {
        vouchers.push_back(ReadVoucher(query));
    }
    return vouchers;
}

// INSERT OR IGNORE makes a repeated mark a no-op. ShopsInProgress only asks whether the row
// exists.
void Store::MarkShopsInProgress(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(db_, "INSERT OR IGNORE INTO shops_in_progress (account_id) VALUES (?)");
    insert.bind(1, accountId).execute();
}

bool Store::ShopsInProgress(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, "SELECT 1 FROM shops_in_progress WHERE account_id = ?");
    query.bind(1, accountId);
    return query.step();
}

// Changes an account's level for a price in one transaction, optionally using a voucher and
// handing out new ones. Each refusal returns before commit, so everything written before it is
// undone; for example, a voucher taken before an insufficient-funds refusal stays unused. Example:
// funds 10000 and price 8000 leave funds 2000 at toLevel, and 2000 is returned in fundsFen.
Store::LevelPurchase Store::BuyLevel(const LevelChange& change,
                                     const std::vector<Voucher>& newVouchers,
                                     std::int64_t& fundsFen) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    {
        SqliteStatement level(db_, "SELECT level FROM accounts WHERE id = ?");
        level.bind(1, change.accountId);
        // A missing account also gives LevelChanged, as does any level other than fromLevel.
        if (!level.step() || level.text(0) != change.fromLevel) {
            return LevelPurchase::LevelChanged;
        }
    }
    // An empty code means no voucher is used. The price charged below is change.priceFen either
    // way.
    if (!change.voucherCode.empty()) {
        // Used only while unused: of two openings with one code, exactly one gets it.
        SqliteStatement use(db_,
                            "UPDATE vouchers SET used_by = ?, used_at = ? "
                            "WHERE code = ? AND used_by = 0");
        use.bind(1, change.accountId).bind(2, change.at).bind(3, change.voucherCode).execute();
        if (sqlite3_changes(db_) != 1) {
            return LevelPurchase::InvalidVoucher;
        }
    }
    // The level and funds checks are part of the statement that takes the price.
    SqliteStatement pay(db_,
                        "UPDATE accounts SET funds_fen = funds_fen - ?1, level = ?2 "
                        "WHERE id = ?3 AND level = ?4 AND funds_fen >= ?1");
    pay.bind(1, change.priceFen).bind(2, change.toLevel).bind(3, change.accountId);
    pay.bind(4, change.fromLevel).execute();
    if (sqlite3_changes(db_) != 1) {
        return LevelPurchase::InsufficientFunds;
    }
    SqliteStatement insert(db_, std::string("INSERT INTO level_changes (") + kLevelChangeColumns +
                                    ") VALUES (?,?,?,?,?,?,?,?)");
    insert.bind(1, change.number).bind(2, change.accountId).bind(3, change.kind);
    insert.bind(4, change.fromLevel).bind(5, change.toLevel).bind(6, change.priceFen);
    insert.bind(7, change.voucherCode).bind(8, change.at);
    if (!insert.execute()) {
        return LevelPurchase::NumberTaken;
    }
    if (!newVouchers.empty()) {
        std::string codes;
        for (const Voucher& voucher : newVouchers) {
            if (!InsertVoucher(db_, voucher)) {
                return LevelPurchase::NumberTaken;  // a code drawn twice: the caller draws again
            }
            // Codes are joined with '#': vouchers A, B and C give "A#B#C". That text replaces the
            // account's task_codes rather than adding to them.
            codes += (codes.empty() ? "" : "#") + voucher.code;
        }
        SqliteStatement give(db_, "UPDATE accounts SET task_codes = ? WHERE id = ?");
        give.bind(1, codes).bind(2, change.accountId).execute();
    }
    SqliteStatement funds(db_, "SELECT funds_fen FROM accounts WHERE id = ?");
    funds.bind(1, change.accountId);
    if (!funds.step()) {
        throw std::runtime_error("level bought by a missing account");
    }
    fundsFen = funds.integer(0);
    transaction.commit();
    return LevelPurchase::Bought;
}

// Returned in insertion order.
std::vector<LevelChange> Store::LevelChangesOf(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, std::string("SELECT ") + kLevelChangeColumns +
                                   " FROM level_changes WHERE account_id = ? ORDER BY id");
    query.bind(1, accountId);
    std::vector<LevelChange> changes;
    while (query.step()) {
        changes.push_back(ReadLevelChange(query));
    }
    return changes;
}

}  // namespace velmora::service
