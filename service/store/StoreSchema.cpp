#include "store/Store.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "store/SqliteStatement.h"
#include "store/StoreRows.h"

namespace velmora::service {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    payment_hash TEXT NOT NULL,
    real_name TEXT NOT NULL,
    mobile TEXT NOT NULL,
    level TEXT NOT NULL,
    funds_fen INTEGER NOT NULL DEFAULT 0,
    frozen_fen INTEGER NOT NULL DEFAULT 0,
    withdrawing_fen INTEGER NOT NULL DEFAULT 0,
    credit_fen INTEGER NOT NULL DEFAULT 0,
    transferring_fen INTEGER NOT NULL DEFAULT 0,
    bank_name TEXT NOT NULL DEFAULT '',
    card_number TEXT NOT NULL DEFAULT '',
    card_remark TEXT NOT NULL DEFAULT '',
    withdrawal_arrival TEXT NOT NULL DEFAULT '',
    auto_sign_in INTEGER NOT NULL DEFAULT 0,
    tools_disabled INTEGER NOT NULL DEFAULT 0,
    task_codes TEXT NOT NULL DEFAULT '',
    task_progress INTEGER NOT NULL DEFAULT 0,
    shop_url TEXT NOT NULL DEFAULT '无',
    wap_shop_url TEXT NOT NULL DEFAULT '无',
    android_app_url TEXT NOT NULL DEFAULT '无',
    ios_app_url TEXT NOT NULL DEFAULT '无',
    registered_on TEXT NOT NULL,
    mood TEXT NOT NULL DEFAULT '',
    manager_name TEXT NOT NULL DEFAULT '',
    manager_qq TEXT NOT NULL DEFAULT '',
    last_recovery_at INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS sign_ins (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    day TEXT NOT NULL,
    amount_fen INTEGER NOT NULL,
    mode TEXT NOT NULL,
    terminal TEXT NOT NULL,
    at TEXT NOT NULL,
    UNIQUE (account_id, day)
);
CREATE TABLE IF NOT EXISTS sms_codes (
    mobile TEXT PRIMARY KEY,
    code TEXT NOT NULL,
    sent_at INTEGER NOT NULL,
    expires_at INTEGER NOT NULL,
    failed_attempts INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS captcha_sessions (
    session TEXT PRIMARY KEY,
    code TEXT NOT NULL,
    expires_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS outbox (
    id INTEGER PRIMARY KEY,
    mobile TEXT NOT NULL,
    text TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS avatars (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id),
    jpeg BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS records (
    id INTEGER PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    kind TEXT NOT NULL,
    order_number TEXT NOT NULL,
    target TEXT NOT NULL,
    amount_fen INTEGER NOT NULL,
    state TEXT NOT NULL,
    at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS orders (
    id INTEGER PRIMARY KEY,
    order_number TEXT NOT NULL UNIQUE,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    kind TEXT NOT NULL,
    target TEXT NOT NULL,
    face_value TEXT NOT NULL,
    price_fen INTEGER NOT NULL CHECK (price_fen > 0),
    option_text TEXT NOT NULL,
    extra_text TEXT NOT NULL,
    state TEXT NOT NULL,
    submitted_at INTEGER NOT NULL,
    due_at INTEGER NOT NULL,
    feedback_at INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS queries (
    id INTEGER PRIMARY KEY,
    query_number TEXT NOT NULL UNIQUE,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    kind TEXT NOT NULL,
    person_name TEXT NOT NULL,
    id_number TEXT NOT NULL,
    detail TEXT NOT NULL,
    price_fen INTEGER NOT NULL CHECK (price_fen > 0),
    at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS top_ups (
    id INTEGER PRIMARY KEY,
    top_up_number TEXT NOT NULL UNIQUE,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    channel TEXT NOT NULL,
    amount_fen INTEGER NOT NULL CHECK (amount_fen > 0),
    state TEXT NOT NULL,
    token_hash TEXT NOT NULL,
    created_at INTEGER NOT NULL,
    paid_at INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS withdrawals (
    id INTEGER PRIMARY KEY,
    withdrawal_number TEXT NOT NULL UNIQUE,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    amount_fen INTEGER NOT NULL CHECK (amount_fen > 0),
    card_number TEXT NOT NULL,
    bank_name TEXT NOT NULL,
    state TEXT NOT NULL,
    requested_at INTEGER NOT NULL,
    arrival TEXT NOT NULL,
    due_at INTEGER NOT NULL,
    done_at INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS transfers (
    id INTEGER PRIMARY KEY,
    transfer_number TEXT NOT NULL UNIQUE,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    kind TEXT NOT NULL,
    amount_fen INTEGER NOT NULL CHECK (amount_fen > 0),
    at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS vouchers (
    code TEXT PRIMARY KEY,
    owner_id INTEGER NOT NULL DEFAULT 0,  -- 0: given to nobody
    value_fen INTEGER NOT NULL CHECK (value_fen > 0),
    used_by INTEGER NOT NULL DEFAULT 0,   -- 0: unused
    used_at INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS level_changes (
    id INTEGER PRIMARY KEY,
    change_number TEXT NOT NULL UNIQUE,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    kind TEXT NOT NULL,
    from_level TEXT NOT NULL,
    to_level TEXT NOT NULL,
    price_fen INTEGER NOT NULL CHECK (price_fen > 0),
    voucher_code TEXT NOT NULL,
    at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS shops_in_progress (
    account_id INTEGER PRIMARY KEY REFERENCES accounts(id)
);
-- An account's rows by the time they are listed by, so that a listing reads only its span
-- however many rows the other accounts and days hold (the rowid ends each key: newest first
-- among equal times comes free).
DROP INDEX IF EXISTS level_changes_by_account;
DROP INDEX IF EXISTS queries_by_account;
DROP INDEX IF EXISTS top_ups_by_account;
DROP INDEX IF EXISTS withdrawals_by_account;
DROP INDEX IF EXISTS orders_by_account;
CREATE INDEX IF NOT EXISTS orders_by_account_time ON orders (account_id, submitted_at);
CREATE INDEX IF NOT EXISTS top_ups_by_account_time ON top_ups (account_id, created_at);
CREATE INDEX IF NOT EXISTS withdrawals_by_account_time ON withdrawals (account_id, requested_at);
CREATE INDEX IF NOT EXISTS queries_by_account_time ON queries (account_id, at);
CREATE INDEX IF NOT EXISTS level_changes_by_account_time ON level_changes (account_id, at);
CREATE INDEX IF NOT EXISTS sign_ins_by_account_time ON sign_ins (account_id, at);
CREATE INDEX IF NOT EXISTS records_by_account_time ON records (account_id, at);
CREATE INDEX IF NOT EXISTS transfers_by_account ON transfers (account_id);
CREATE INDEX IF NOT EXISTS vouchers_by_owner ON vouchers (owner_id);
CREATE INDEX IF NOT EXISTS withdrawals_by_state ON withdrawals (state, due_at);
CREATE INDEX IF NOT EXISTS orders_by_state ON orders (state, due_at);
CREATE INDEX IF NOT EXISTS captcha_sessions_by_expiry ON captcha_sessions (expires_at);
)sql";

constexpr const char* kAccountColumns =
    "id, name, password_hash, payment_hash, real_name, mobile, level, funds_fen, frozen_fen, "
    "withdrawing_fen, credit_fen, transferring_fen, bank_name, card_number, card_remark, "
    "withdrawal_arrival, auto_sign_in, tools_disabled, task_codes, task_progress, shop_url, "
    "wap_shop_url, android_app_url, ios_app_url, registered_on, mood, manager_name, manager_qq, "
    "last_recovery_at";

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

// Why the database file at `path` cannot be used, in words a person can act on: what the file
// system says when it explains the failure, SQLite's own words (`detail`) otherwise.
std::string WhyUnusable(const std::string& path, int code, const std::string& detail) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ignored;
    if (!fs::exists(folder, ignored)) {
        return "the folder " + folder.string() + " does not exist";
    }
    if (!fs::is_directory(folder, ignored)) {
        return folder.string() + " is not a folder";
    }
    if (fs::is_directory(file, ignored)) {
        return "it is a folder";
    }
    if (fs::exists(file, ignored) && access(path.c_str(), W_OK) != 0) {
        return "the file is read-only";
    }
    if (access(folder.c_str(), W_OK) != 0) {
        return "the folder " + folder.string() + " is not writable";
    }
    if ((code & 0xFF) == SQLITE_FULL) {
        return "the disk is full";
    }
    return detail;
}

}  // namespace

Store::Store(const std::string& path) {
    const auto unusable = [&path](const std::string& reason) {
        return std::runtime_error("cannot use the database " + path + ": " + reason);
    };
    const int opened = sqlite3_open_v2(
        path.c_str(), db_.handle(),
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        const std::string detail = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        db_.close();
        throw unusable(WhyUnusable(path, opened, detail));
    }
    // SQLite opens a file it may not write read-only, without a word: the service would then
    // refuse every change. It is said at start instead.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        db_.close();
        throw unusable("the file is read-only");
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        ExecuteSql(db_, "PRAGMA foreign_keys = ON");
        if (path != ":memory:") {
            ExecuteSql(db_, "PRAGMA journal_mode = WAL");
        }
        CreateSchema();
        // One write that changes nothing, committed: a database that can be read but not
        // written (its folder, a full disk) is found now rather than at the first payment.
        Transaction probe(db_);
        SqliteStatement version(db_, "PRAGMA user_version");
        version.step();
        ExecuteSql(db_, ("PRAGMA user_version = " + std::to_string(version.integer(0))).c_str());
        probe.commit();
    } catch (const std::exception& failure) {
        const int code = sqlite3_extended_errcode(db_);
        const std::string reason =
            WhyUnusable(path, code, code != SQLITE_OK ? sqlite3_errmsg(db_) : failure.what());
        db_.close();
        throw unusable(reason);
    }
}

void Store::LimitPages(std::int64_t pages) {
    std::lock_guard lock(mutex_);
    // A pragma takes no bound parameter; the number is written by the program.
    ExecuteSql(db_, ("PRAGMA max_page_count = " + std::to_string(pages)).c_str());
}

Store::~Store() {
    db_.close();
}

std::vector<std::pair<std::string, std::vector<std::string>>> Store::QueryPlans() {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::vector<std::string>>> plans;
    for (const std::string& sql : db_.texts()) {
        SqliteStatement explain(static_cast<sqlite3*>(db_), "EXPLAIN QUERY PLAN " + sql);
        std::vector<std::string> steps;
        while (explain.step()) {
            steps.push_back(explain.text(3));  // id, parent, unused, detail
        }
        plans.emplace_back(sql, std::move(steps));
    }
    return plans;
}

void Store::CreateSchema() {
    ExecuteSql(db_, kSchema);
}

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
    SqliteStatement query(db_, "SELECT COUNT(*) FROM accounts");
    query.step();
    return query.integer(0);
}

bool Store::InsertAccount(const Account& account) {
    std::lock_guard lock(mutex_);
    return InsertAccountRow(db_, account);
}

bool Store::ReplacePasswordHash(std::int64_t id, std::string_view expected, std::string_view hash) {
    std::lock_guard lock(mutex_);
    SqliteStatement update(
        db_, "UPDATE accounts SET password_hash = ? WHERE id = ? AND password_hash = ?");
    update.bind(1, hash).bind(2, id).bind(3, expected).execute();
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
        transaction.commit();
        return Registration::WrongCode;
    }
    if (!InsertAccountRow(db_, account)) {
        return Registration::NameTaken;
    }
    // The code is used up, but its row stays: the time it was sent still limits the next one.
    SqliteStatement use(db_, "UPDATE sms_codes SET expires_at = 0 WHERE mobile = ?");
    use.bind(1, account.mobile).execute();
    transaction.commit();
    return Registration::Registered;
}

bool Store::IssueSmsCode(std::string_view mobile, std::string_view code, std::int64_t now,
                         std::int64_t interval, std::int64_t lifetime, std::string_view message) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // Rows whose code has expired and whose interval has passed limit nothing any more.
    SqliteStatement purge(db_, "DELETE FROM sms_codes WHERE expires_at < ? AND sent_at <= ?");
    purge.bind(1, now).bind(2, now - interval).execute();
    SqliteStatement query(db_, "SELECT sent_at FROM sms_codes WHERE mobile = ?");
    query.bind(1, mobile);
    if (query.step() && now - query.integer(0) < interval) {
        return false;
    }
    SqliteStatement upsert(db_,
                           "INSERT INTO sms_codes (mobile, code, sent_at, expires_at) "
                           "VALUES (?, ?, ?, ?) ON CONFLICT (mobile) DO UPDATE SET "
                           "code = excluded.code, sent_at = excluded.sent_at, "
                           "expires_at = excluded.expires_at, failed_attempts = 0");
    upsert.bind(1, mobile).bind(2, code).bind(3, now).bind(4, now + lifetime).execute();
    InsertOutbox(mobile, message, now);
    transaction.commit();
    return true;
}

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

std::optional<std::int64_t> Store::ClaimSignIn(std::int64_t id, const SignInEntry& entry) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    SqliteStatement insert(db_,
                           "INSERT INTO sign_ins (account_id, day, amount_fen, mode, terminal, at) "
                           "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, id).bind(2, entry.day).bind(3, entry.amountFen).bind(4, entry.mode);
    insert.bind(5, entry.terminal).bind(6, entry.at);
    if (!insert.execute()) {
        return std::nullopt;  // already signed in that day
    }
    SqliteStatement pay(db_, "UPDATE accounts SET credit_fen = credit_fen + ? WHERE id = ?");
    pay.bind(1, entry.amountFen).bind(2, id).execute();
    SqliteStatement credit(db_, "SELECT credit_fen FROM accounts WHERE id = ?");
    credit.bind(1, id);
    if (!credit.step()) {
        return std::nullopt;
    }
    const std::int64_t newCredit = credit.integer(0);
    transaction.commit();
    return newCredit;
}

SignInSummary Store::SummariseSignIns(std::int64_t id, std::string_view today) {
    std::lock_guard lock(mutex_);
    SignInSummary summary;
    SqliteStatement totals(db_,
                           "SELECT COUNT(*), COALESCE(SUM(amount_fen), 0) FROM sign_ins "
                           "WHERE account_id = ?");
    totals.bind(1, id);
    totals.step();
    summary.count = static_cast<int>(totals.integer(0));
    summary.totalFen = totals.integer(1);
    SqliteStatement best(db_,
                         "SELECT amount_fen, day FROM sign_ins WHERE account_id = ? "
                         "ORDER BY amount_fen DESC, day DESC LIMIT 1");
    best.bind(1, id);
    if (best.step()) {
        summary.bestFen = best.integer(0);
        summary.bestDay = best.text(1);
    }
    SqliteStatement todayRow(db_,
                             "SELECT amount_fen FROM sign_ins WHERE account_id = ? AND day = ?");
    todayRow.bind(1, id).bind(2, today);
    if (todayRow.step()) {
        summary.signedToday = true;
        summary.todayFen = todayRow.integer(0);
    }
    return summary;
}

std::vector<SignInEntry> Store::SignIns(std::int64_t id, std::optional<std::size_t> limit) {
    std::lock_guard lock(mutex_);
    // LIMIT -1: no limit.
    SqliteStatement query(db_, std::string("SELECT ") + kSignInColumns +
                                   " FROM sign_ins WHERE account_id = ? "
                                   "ORDER BY day DESC, id DESC LIMIT ?");
    query.bind(1, id).bind(2, limit ? static_cast<std::int64_t>(*limit) : std::int64_t{-1});
    std::vector<SignInEntry> entries;
    while (query.step()) {
        entries.push_back(ReadSignIn(query));
    }
    return entries;
}

void Store::InsertOutbox(std::string_view mobile, std::string_view text, std::int64_t at) {
    SqliteStatement insert(db_, "INSERT INTO outbox (mobile, text, at) VALUES (?, ?, ?)");
    insert.bind(1, mobile).bind(2, text).bind(3, at).execute();
}

void Store::AddOutbox(std::string_view mobile, std::string_view text, std::int64_t at) {
    std::lock_guard lock(mutex_);
    InsertOutbox(mobile, text, at);
}

std::vector<OutboxMessage> Store::Outbox() {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, "SELECT mobile, text, at FROM outbox ORDER BY id");
    std::vector<OutboxMessage> messages;
    while (query.step()) {
        messages.push_back({query.text(0), query.text(1), query.integer(2)});
    }
    return messages;
}

void Store::SaveAvatar(std::int64_t id, std::string_view jpeg) {
    std::lock_guard lock(mutex_);
    SqliteStatement save(db_,
                         "INSERT INTO avatars (account_id, jpeg) VALUES (?, ?) "
                         "ON CONFLICT (account_id) DO UPDATE SET jpeg = excluded.jpeg");
    save.bind(1, id).bindBlob(2, jpeg).execute();
}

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

void Store::AddRecord(std::int64_t id, const AccountRecord& record) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(db_,
                           "INSERT INTO records (account_id, kind, order_number, target, "
                           "amount_fen, state, at) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, id).bind(2, record.kind).bind(3, record.orderNumber).bind(4, record.target);
    insert.bind(5, record.amountFen).bind(6, record.state).bind(7, record.at).execute();
}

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

Store::Placement Store::PlaceOrder(const Order& order, CreditBalances& balances) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // The check and the move are one statement: the credit can never go below zero.
    SqliteStatement freeze(db_,
                           "UPDATE accounts SET credit_fen = credit_fen - ?1, "
                           "frozen_fen = frozen_fen + ?1 WHERE id = ?2 AND credit_fen >= ?1");
    freeze.bind(1, order.priceFen).bind(2, order.accountId).execute();
    if (sqlite3_changes(db_) != 1) {
        return Placement::InsufficientCredit;
    }
    SqliteStatement insert(db_, std::string("INSERT INTO orders (") + kOrderColumns +
                                    ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    insert.bind(1, order.number).bind(2, order.accountId).bind(3, order.kind);
    insert.bind(4, order.target).bind(5, order.faceValue).bind(6, order.priceFen);
    insert.bind(7, order.option).bind(8, order.extra).bind(9, OrderSubmitted);
    insert.bind(10, order.submittedAt).bind(11, order.dueAt).bind(12, std::int64_t{0});
    if (!insert.execute()) {
        return Placement::NumberTaken;  // rolled back: the credit is as it was
    }
    SqliteStatement credit(db_, "SELECT credit_fen, frozen_fen FROM accounts WHERE id = ?");
    credit.bind(1, order.accountId);
    if (!credit.step()) {
        throw std::runtime_error("order placed for a missing account");
    }
    balances = {credit.integer(0), credit.integer(1)};
    transaction.commit();
    return Placement::Placed;
}

std::vector<Order> Store::DueOrders(std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, std::string("SELECT ") + kOrderColumns +
                                   " FROM orders WHERE state = ? AND due_at <= ? "
                                   "ORDER BY due_at, id");
    query.bind(1, OrderSubmitted).bind(2, now);
    std::vector<Order> orders;
    while (query.step()) {
        orders.push_back(ReadOrder(query));
    }
    return orders;
}

bool Store::FinishOrder(std::string_view number, bool delivered, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // The state moves only away from submitted: a second completion changes nothing.
    SqliteStatement finish(db_,
                           "UPDATE orders SET state = ?, feedback_at = ? "
                           "WHERE order_number = ? AND state = ?");
    finish.bind(1, delivered ? OrderDone : OrderFailed).bind(2, now).bind(3, number);
    finish.bind(4, OrderSubmitted).execute();
    if (sqlite3_changes(db_) != 1) {
        return false;
    }
    SqliteStatement order(db_, "SELECT account_id, price_fen FROM orders WHERE order_number = ?");
    order.bind(1, number);
    if (!order.step()) {
        return false;
    }
    const std::int64_t account = order.integer(0);
    const std::int64_t price = order.integer(1);
    SqliteStatement release(db_, delivered ? "UPDATE accounts SET frozen_fen = frozen_fen - ?1 "
                                             "WHERE id = ?2"
                                           : "UPDATE accounts SET frozen_fen = frozen_fen - ?1, "
                                             "credit_fen = credit_fen + ?1 WHERE id = ?2");
    release.bind(1, price).bind(2, account).execute();
    transaction.commit();
    return true;
}

std::optional<Order> Store::FindOrder(std::string_view number) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(
        db_, std::string("SELECT ") + kOrderColumns + " FROM orders WHERE order_number = ?");
    query.bind(1, number);
    if (!query.step()) {
        return std::nullopt;
    }
    return ReadOrder(query);
}

std::vector<Order> Store::OrdersOf(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, std::string("SELECT ") + kOrderColumns +
                                   " FROM orders WHERE account_id = ? ORDER BY id");
    query.bind(1, accountId);
    std::vector<Order> orders;
    while (query.step()) {
        orders.push_back(ReadOrder(query));
    }
    return orders;
}

Store::Charge Store::ChargeQuery(const QueryRecord& query, std::int64_t& availableFen) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // The check and the charge are one statement: the credit can never go below zero.
    SqliteStatement charge(db_,
                           "UPDATE accounts SET credit_fen = credit_fen - ?1 "
                           "WHERE id = ?2 AND credit_fen >= ?1");
    charge.bind(1, query.priceFen).bind(2, query.accountId).execute();
    if (sqlite3_changes(db_) != 1) {
        return Charge::InsufficientCredit;
    }
    SqliteStatement insert(db_,
                           "INSERT INTO queries (query_number, account_id, kind, person_name, "
                           "id_number, detail, price_fen, at) VALUES (?,?,?,?,?,?,?,?)");
    insert.bind(1, query.number).bind(2, query.accountId).bind(3, query.kind);
    insert.bind(4, query.personName).bind(5, query.idNumber).bind(6, query.detail);
    insert.bind(7, query.priceFen).bind(8, query.at);
    if (!insert.execute()) {
        return Charge::NumberTaken;  // rolled back: the credit is as it was
    }
    SqliteStatement credit(db_, "SELECT credit_fen FROM accounts WHERE id = ?");
    credit.bind(1, query.accountId);
    if (!credit.step()) {
        throw std::runtime_error("query charged to a missing account");
    }
    availableFen = credit.integer(0);
    transaction.commit();
    return Charge::Charged;
}

std::vector<QueryRecord> Store::QueriesOf(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, std::string("SELECT ") + kQueryColumns +
                                   " FROM queries WHERE account_id = ? ORDER BY id");
    query.bind(1, accountId);
    std::vector<QueryRecord> queries;
    while (query.step()) {
        queries.push_back(ReadQuery(query));
    }
    return queries;
}

}  // namespace velmora::service
