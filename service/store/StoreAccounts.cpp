/*
 * Keeps account rows and the data around them in one SQLite connection: SMS codes, password
 * recovery, captcha sessions, the message outbox, avatars and account records. Each Store method
 * here except InsertOutbox takes mutex_ before touching db_, so statements from different calls
 * never interleave and sqlite3_changes reports the caller's own last statement. InsertOutbox and
 * the file-local helpers take no lock and are called here only from code that already holds it.
 * Multi-step operations run inside a Transaction and commit only on their success paths, so an
 * early return keeps nothing they wrote.
 */
#include "store/Store.h"

#include "store/SqliteStatement.h"
#include "store/StoreRows.h"

namespace velmora::service {
namespace {

// ReadAccount's reads and InsertAccountRow's binds share this column order, so a column added or
// moved here must be changed in both. The string starts with "id, " so that InsertAccountRow can
// skip those four characters and leave id to the database.
constexpr const char* kAccountColumns =
    "id, name, password_hash, payment_hash, real_name, mobile, level, funds_fen, frozen_fen, "
    "withdrawing_fen, credit_fen, transferring_fen, bank_name, card_number, card_remark, "
    "withdrawal_arrival, auto_sign_in, tools_disabled, task_codes, task_progress, shop_url, "
    "wap_shop_url, android_app_url, ios_app_url, registered_on, mood, manager_name, manager_qq, "
    "last_recovery_at";

// Reads the current row of a statement whose select list is kAccountColumns. c walks the 29
// columns in that order, and the two flag columns become true for any nonzero value.
Account ReadAccount(const SqliteStatement& row) {
    Account a;
    int c = 0;
    a.id = row.integer(c++);
    a.name = row.text(c++);
    a.passwordHash = row.text(c++);
    a.paymentHash = row.text(c++);
    a.realName = row.text(c++);
    a.mobile = row.text(c++);
    a.level = row.text(c++);
    a.fundsFen = row.integer(c++);
    a.frozenFen = row.integer(c++);
    a.withdrawingFen = row.integer(c++);
    a.creditFen = row.integer(c++);
    a.transferringFen = row.integer(c++);
    a.bankName = row.text(c++);
    a.cardNumber = row.text(c++);
    a.cardRemark = row.text(c++);
    a.withdrawalArrival = row.text(c++);
    a.autoSignIn = row.integer(c++) != 0;
    a.toolsDisabled = row.integer(c++) != 0;
    a.taskCodes = row.text(c++);
    a.taskProgress = row.integer(c++);
    a.shopUrl = row.text(c++);
    a.wapShopUrl = row.text(c++);
    a.androidAppUrl = row.text(c++);
    a.iosAppUrl = row.text(c++);
    a.registeredOn = row.text(c++);
    a.mood = row.text(c++);
    a.managerName = row.text(c++);
    a.managerQq = row.text(c++);
    a.lastRecoveryAt = row.integer(c++);
    return a;
}

// Inserts every column except id. kAccountColumns + 4 points past "id, ", which leaves 28 columns
// for the 28 placeholders, and p counts from 1 to 28 as each group is bound. Takes no lock,
// because the callers hold mutex_. Returns what execute reports, so an insert refused by the
// database gives false.
bool InsertAccountRow(Connection& db, const Account& a) {
    SqliteStatement insert(
        db, std::string("INSERT INTO accounts (") + (kAccountColumns + 4) +
                ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Bound one statement at a time, in the column order above.
    int p = 0;
    for (const std::string* text :
         {&a.name, &a.passwordHash, &a.paymentHash, &a.realName, &a.mobile, &a.level}) {
        insert.bind(++p, *text);
    }
    for (std::int64_t value :
         {a.fundsFen, a.frozenFen, a.withdrawingFen, a.creditFen, a.transferringFen}) {
        insert.bind(++p, value);
    }
    for (const std::string* text :
         {&a.bankName, &a.cardNumber, &a.cardRemark, &a.withdrawalArrival}) {
        insert.bind(++p, *text);
    }
    // The flags are stored as 0 or 1.
    insert.bind(++p, std::int64_t{a.autoSignIn});
    insert.bind(++p, std::int64_t{a.toolsDisabled});
    insert.bind(++p, a.taskCodes);
    insert.bind(++p, a.taskProgress);
    for (const std::string* text : {&a.shopUrl, &a.wapShopUrl, &a.androidAppUrl, &a.iosAppUrl,
                                    &a.registeredOn, &a.mood, &a.managerName, &a.managerQq}) {
        insert.bind(++p, *text);
    }
    insert.bind(++p, a.lastRecoveryAt);
    return insert.execute();
}

}  // namespace

// Returns the first matching row, or none when no account has that name.
std::optional<Account> Store::FindAccount(std::string_view name) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(
        db_, std::string("SELECT ") + kAccountColumns + " FROM accounts WHERE name = ?");
    query.bind(1, name);
    if (!query.step()) {
        return std::nullopt;
    }
    return ReadAccount(query);
}

std::int64_t Store::AccountCount() {
    std::lock_guard lock(mutex_);
    // COUNT(*) always yields exactly one row, so the step's result is not checked.
    SqliteStatement query(db_, "SELECT COUNT(*) FROM accounts");
    query.step();
    return query.integer(0);
}

bool Store::InsertAccount(const Account& account) {
    std::lock_guard lock(mutex_);
    return InsertAccountRow(db_, account);
}

// Compare-and-set: the hash changes only while the stored one still equals expected. A stale or
// wrong expected value, or an unknown id, changes no row and gives false.
bool Store::ReplacePasswordHash(std::int64_t id, std::string_view expected, std::string_view hash) {
    std::lock_guard lock(mutex_);
    SqliteStatement update(
        db_, "UPDATE accounts SET password_hash = ? WHERE id = ? AND password_hash = ?");
    update.bind(1, hash).bind(2, id).bind(3, expected).execute();
    // Read under the same lock as the update, so no other Store call's statement can run between
    // the two.
    return sqlite3_changes(db_) == 1;
}

bool Store::ReplacePaymentHash(std::int64_t id, std::string_view expected, std::string_view hash) {
    std::lock_guard lock(mutex_);
    SqliteStatement update(
        db_, "UPDATE accounts SET payment_hash = ? WHERE id = ? AND payment_hash = ?");
    update.bind(1, hash).bind(2, id).bind(3, expected).execute();
    return sqlite3_changes(db_) == 1;
}

void Store::SetAutoSignIn(std::int64_t id, bool automatic) {
    std::lock_guard lock(mutex_);
    SqliteStatement update(db_, "UPDATE accounts SET auto_sign_in = ? WHERE id = ?");
    update.bind(1, std::int64_t{automatic}).bind(2, id).execute();
}

void Store::SetMood(std::int64_t id, std::string_view mood) {
    std::lock_guard lock(mutex_);
    SqliteStatement update(db_, "UPDATE accounts SET mood = ? WHERE id = ?");
    update.bind(1, mood).bind(2, id).execute();
}

// Checks the SMS code sent to account.mobile and, if it matches, inserts the account, all in one
// transaction. A missing code row, an expired code (expires_at before now) or a failure count
// already at maxAttempts gives WrongCode without comparing the code. For example, with maxAttempts
// 5 and 5 failures recorded, even the right code is refused.
Store::Registration Store::Register(const Account& account, std::string_view code, std::int64_t now,
                                    int maxAttempts) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    SqliteStatement query(
        db_, "SELECT code, expires_at, failed_attempts FROM sms_codes WHERE mobile = ?");
    query.bind(1, account.mobile);
    if (!query.step() || query.integer(1) < now || query.integer(2) >= maxAttempts) {
        return Registration::WrongCode;
    }
    if (query.text(0) != code) {
        // Each wrong guess counts, so a code cannot be found by trying them all.
        SqliteStatement count(
            db_, "UPDATE sms_codes SET failed_attempts = failed_attempts + 1 WHERE mobile = ?");
        count.bind(1, account.mobile).execute();
        // Committed even though the result is a refusal, so the added failure is kept. The other
        // refusals return without commit and write nothing.
        transaction.commit();
        return Registration::WrongCode;
    }
    // Returns without commit, so the code stays unused and can be tried again with another name.
    if (!InsertAccountRow(db_, account)) {
        return Registration::NameTaken;
    }
    // The code is used up, but its row stays: the time it was sent still limits the next one.
    SqliteStatement use(db_, "UPDATE sms_codes SET expires_at = 0 WHERE mobile = ?");
    // With expires_at set to 0, the row counts as expired for the next Register, because 0 is
    // below any positive now.
    use.bind(1, account.mobile).execute();
    transaction.commit();
    return Registration::Registered;
}

// Stores a new code for mobile and queues message, but returns false while the last code for that
// number was sent less than interval ago. Example: with interval 60 and a code sent at 970, a
// request at now 1000 is refused (30 < 60) and one at 1030 is accepted. The new code replaces the
// old one, resets failed_attempts to 0 and expires at now + lifetime.
bool Store::IssueSmsCode(std::string_view mobile, std::string_view code, std::int64_t now,
                         std::int64_t interval, std::int64_t lifetime, std::string_view message) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // Rows whose code has expired and whose interval has passed limit nothing any more.
    SqliteStatement purge(db_, "DELETE FROM sms_codes WHERE expires_at < ? AND sent_at <= ?");
    // With now 1000 and interval 60, this deletes rows that expired before 1000 and were sent at
    // or before 940.
    purge.bind(1, now).bind(2, now - interval).execute();
    SqliteStatement query(db_, "SELECT sent_at FROM sms_codes WHERE mobile = ?");
    query.bind(1, mobile);
    if (query.step() && now - query.integer(0) < interval) {
        // Returning without commit also undoes the purge above.
        return false;
    }
    SqliteStatement upsert(db_,
                           "INSERT INTO sms_codes (mobile, code, sent_at, expires_at) "
                           "VALUES (?, ?, ?, ?) ON CONFLICT (mobile) DO UPDATE SET "
                           "code = excluded.code, sent_at = excluded.sent_at, "
                           "expires_at = excluded.expires_at, failed_attempts = 0");
    upsert.bind(1, mobile).bind(2, code).bind(3, now).bind(4, now + lifetime).execute();
    // Queued in the same transaction, so a message is kept only together with the code it carries.
    InsertOutbox(mobile, message, now);
    transaction.commit();
    return true;
}

// Sets both hashes at once, no more than once per interval per account. The update applies when
// the account never recovered (last_recovery_at 0) or when at least interval has passed. Example:
// last recovery at 1000, interval 86400 and now 50000 give 49000 < 86400, so no row changes and
// false is returned. An unknown id also gives false. The message is queued only when the hashes
// were replaced.
bool Store::ResetPasswords(std::int64_t id, std::string_view passwordHash,
                           std::string_view paymentHash, std::int64_t now, std::int64_t interval,
                           std::string_view mobile, std::string_view message) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    SqliteStatement update(db_,
                           "UPDATE accounts SET password_hash = ?, payment_hash = ?, "
                           "last_recovery_at = ? WHERE id = ? AND "
                           "(last_recovery_at = 0 OR ? - last_recovery_at >= ?)");
    update.bind(1, passwordHash).bind(2, paymentHash).bind(3, now).bind(4, id);
    update.bind(5, now).bind(6, interval).execute();
    if (sqlite3_changes(db_) != 1) {
        return false;
    }
    InsertOutbox(mobile, message, now);
    transaction.commit();
    return true;
}

// Each save first deletes every session already expired at now, then stores this session's code or
// replaces it. No transaction joins the two steps.
void Store::SaveCaptcha(std::string_view session, std::string_view code, std::int64_t expiresAt,
                        std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteStatement purge(db_, "DELETE FROM captcha_sessions WHERE expires_at < ?");
    purge.bind(1, now).execute();
    SqliteStatement save(
        db_,
        "INSERT INTO captcha_sessions (session, code, expires_at) VALUES (?, ?, ?) "
        "ON CONFLICT (session) DO UPDATE SET code = excluded.code, "
        "expires_at = excluded.expires_at");
    save.bind(1, session).bind(2, code).bind(3, expiresAt).execute();
}

// Single use: the session's row is deleted whether or not its code is still valid, so a second
// take of the same session finds nothing. The code is returned only when expires_at is now or
// later; an expired code is removed and none is returned.
std::optional<std::string> Store::TakeCaptcha(std::string_view session, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    SqliteStatement query(db_, "SELECT code, expires_at FROM captcha_sessions WHERE session = ?");
    query.bind(1, session);
    if (!query.step()) {
        return std::nullopt;
    }
    const std::string code = query.text(0);
    const bool fresh = query.integer(1) >= now;
    SqliteStatement take(db_, "DELETE FROM captcha_sessions WHERE session = ?");
    take.bind(1, session).execute();
    transaction.commit();
    return fresh ? std::optional<std::string>(code) : std::nullopt;
}

// Takes no lock because its callers here already hold mutex_, so the insert joins their
// transaction. AddOutbox is the variant that takes the lock.
void Store::InsertOutbox(std::string_view mobile, std::string_view text, std::int64_t at) {
    SqliteStatement insert(db_, "INSERT INTO outbox (mobile, text, at) VALUES (?, ?, ?)");
    insert.bind(1, mobile).bind(2, text).bind(3, at).execute();
}

void Store::AddOutbox(std::string_view mobile, std::string_view text, std::int64_t at) {
    std::lock_guard lock(mutex_);
    InsertOutbox(mobile, text, at);
}

// Returns every queued message in insertion order. Reading removes nothing.
std::vector<OutboxMessage> Store::Outbox() {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, "SELECT mobile, text, at FROM outbox ORDER BY id");
    std::vector<OutboxMessage> messages;
    while (query.step()) {
        messages.push_back({query.text(0), query.text(1), query.integer(2)});
    }
    return messages;
}

// One avatar per account: a second save replaces the stored bytes. The JPEG is bound as a blob
// rather than as text.
void Store::SaveAvatar(std::int64_t id, std::string_view jpeg) {
    std::lock_guard lock(mutex_);
    SqliteStatement save(db_,
                         "INSERT INTO avatars (account_id, jpeg) VALUES (?, ?) "
                         "ON CONFLICT (account_id) DO UPDATE SET jpeg = excluded.jpeg");
    save.bind(1, id).bindBlob(2, jpeg).execute();
}

// Finds the avatar by account name through the join. Returns none when the name is unknown or the
// account has no avatar.
std::optional<std::string> Store::AvatarOf(std::string_view name) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_,
                          "SELECT avatars.jpeg FROM avatars JOIN accounts "
                          "ON accounts.id = avatars.account_id WHERE accounts.name = ?");
    query.bind(1, name);
    if (!query.step()) {
        return std::nullopt;
    }
    return query.text(0);
}

bool Store::HasAvatar(std::int64_t id) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, "SELECT 1 FROM avatars WHERE account_id = ?");
    query.bind(1, id);
    return query.step();
}

// The bind order follows the INSERT's column list, not the member order of AccountRecord.
void Store::AddRecord(std::int64_t id, const AccountRecord& record) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(db_,
                           "INSERT INTO records (account_id, kind, order_number, target, "
                           "amount_fen, state, at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, id).bind(2, record.kind).bind(3, record.orderNumber).bind(4, record.target);
    insert.bind(5, record.amountFen).bind(6, record.state).bind(7, record.at).execute();
}

// Newest first, and records with the same time come in reverse insertion order by id. The braced
// initializer fills AccountRecord in member order, so it must match the select list: kind, order
// number, target, amount, state, time.
std::vector<AccountRecord> Store::Records(std::int64_t id) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_,
                          "SELECT kind, order_number, target, amount_fen, state, at FROM records "
                          "WHERE account_id = ? ORDER BY at DESC, id DESC");
    query.bind(1, id);
    std::vector<AccountRecord> records;
    while (query.step()) {
        records.push_back({query.text(0), query.text(1), query.text(2), query.integer(3),
                           query.text(4), query.text(5)});
    }
    return records;
}
}  // namespace velmora::service
