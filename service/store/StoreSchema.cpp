/*
 * Opens or creates the SQLite database, lays out its tables and indexes, and checks that it can be
 * written before the service uses it. The constructor works in order: it opens the file and
 * refuses one SQLite opened read-only. It then sets the lock timeout, foreign keys and WAL
 * journaling, applies the schema, and commits a write that changes nothing. Any failure on the way
 * closes the handle and throws. The error names the path and gives a reason from WhyUnusable,
 * which looks at the file system before falling back to SQLite's message. LimitPages caps the
 * file's size and QueryPlans reports how statements are carried out.
 */
#include "store/Store.h"

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "store/SqliteStatement.h"

namespace velmora::service {
namespace {

// Every statement is IF NOT EXISTS, so running it on an existing database keeps its rows and adds
// only what is missing. The CHECK (… > 0) clauses refuse zero and negative amounts, and the UNIQUE
// numbers make a second insert of the same number fail. UNIQUE (account_id, day) allows one
// sign-in per account per day. The old *_by_account indexes are dropped in favour of the
// *_by_account_time ones. orders_by_state (state, due_at) matches the WHERE and ORDER BY of
// DueOrders.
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

// Why the database file at `path` cannot be used, in words a person can act on: what the file
// system says when it explains the failure, SQLite's own words (`detail`) otherwise.
std::string WhyUnusable(const std::string& path, int code, const std::string& detail) {
    namespace fs = std::filesystem;
    // "data/store.db" is checked in the folder "data"; a bare "store.db" is checked in ".".
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // A check that fails to run counts as false, and the next check is tried.
    std::error_code ignored;
    // The checks go from the folder to the file, so the first thing in the way is the one named.
    if (!fs::exists(folder, ignored)) {
        return "the folder " + folder.string() + " does not exist";
    }
    if (!fs::is_directory(folder, ignored)) {
        return folder.string() + " is not a folder";
    }
    if (fs::is_directory(file, ignored)) {
        return "it is a folder";
    }
    // access tests write permission for the process's real user and group.
    if (fs::exists(file, ignored) && access(path.c_str(), W_OK) != 0) {
        return "the file is read-only";
    }
    // A new file, and the journal files SQLite writes beside the database, both need a writable
    // folder.
    if (access(folder.c_str(), W_OK) != 0) {
        return "the folder " + folder.string() + " is not writable";
    }
    // An extended result code keeps its primary code in the low 8 bits, so every SQLITE_FULL
    // variant reads as a full disk.
    if ((code & 0xFF) == SQLITE_FULL) {
        return "the disk is full";
    }
    // No file-system reason was found, so SQLite's own message is given.
    return detail;
}

}  // namespace

Store::Store(const std::string& path) {
    // Every reason is given with the path, as "cannot use the database <path>: <reason>".
    const auto unusable = [&path](const std::string& reason) {
        return std::runtime_error("cannot use the database " + path + ": " + reason);
    };
    // CREATE makes the file when it is missing. FULLMUTEX serializes calls on the connection in
    // SQLite as well as under mutex_.
    const int opened = sqlite3_open_v2(
        path.c_str(), db_.handle(),
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // When the open fails, SQLite usually still returns a handle holding the error message and
        // needing a close. A null handle means SQLite could not allocate one.
        const std::string detail = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        db_.close();
        throw unusable(WhyUnusable(path, opened, detail));
    }
    // SQLite opens a file it may not write read-only, without a word: the service would then
    // refuse every change. It is said at start instead.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        // ~Store does not run when the constructor throws, so the handle is closed here before
        // throwing.
        db_.close();
        throw unusable("the file is read-only");
    }
    try {
        // A lock held by another connection is waited on for up to 5000 ms before the call fails
        // as busy.
        sqlite3_busy_timeout(db_, 5000);
        // Foreign keys are set per connection; the REFERENCES accounts(id) clauses are enforced
        // only with this on.
        ExecuteSql(db_, "PRAGMA foreign_keys = ON");
        // An in-memory database has no file to write a WAL beside, so the journal mode is left as
        // it is.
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
        // The extended code is that of SQLite's last failed call. When it is SQLITE_OK, the
        // failure came from elsewhere and its own message is used.
        const int code = sqlite3_extended_errcode(db_);
        const std::string reason =
            WhyUnusable(path, code, code != SQLITE_OK ? sqlite3_errmsg(db_) : failure.what());
        db_.close();
        throw unusable(reason);
    }
}

// After this, a write that would grow the database beyond `pages` pages fails as full.
void Store::LimitPages(std::int64_t pages) {
    std::lock_guard lock(mutex_);
    // A pragma takes no bound parameter; the number is written by the program.
    ExecuteSql(db_, ("PRAGMA max_page_count = " + std::to_string(pages)).c_str());
}

Store::~Store() {
    db_.close();
}

// Gives each statement text from db_.texts() with the detail lines of its EXPLAIN QUERY PLAN. The
// lines show whether SQLite searches an index or scans a table for it.
std::vector<std::pair<std::string, std::vector<std::string>>> Store::QueryPlans() {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::vector<std::string>>> plans;
    for (const std::string& sql : db_.texts()) {
        SqliteStatement explain(static_cast<sqlite3*>(db_), "EXPLAIN QUERY PLAN " + sql);
        std::vector<std::string> steps;
        while (explain.step()) {
            // Column 3 of an EXPLAIN QUERY PLAN row holds the readable step.
            steps.push_back(explain.text(3));  // id, parent, unused, detail
        }
        plans.emplace_back(sql, std::move(steps));
    }
    return plans;
}

// Runs the whole of kSchema, which leaves existing tables and their rows in place.
void Store::CreateSchema() {
    ExecuteSql(db_, kSchema);
}

}  // namespace velmora::service
