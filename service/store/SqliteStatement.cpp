/*
 * Wraps SQLite for the store, turning errors into exceptions, with disk, lock and file failures as
 * StoreUnavailable. A Connection keeps a pool of prepared statements for each SQL text. A
 * SqliteStatement built on a Connection takes one in its constructor and gives it back, reset and
 * unbound, in its destructor; one built on a bare handle prepares and finalizes its own.
 * Transaction opens with BEGIN IMMEDIATE and rolls back in its destructor unless commit succeeded.
 */
#include "store/SqliteStatement.h"

#include <stdexcept>

namespace velmora::service {
namespace {

[[noreturn]] void Throw(int code, const std::string& message) {
    if (IsUnavailable(code)) {
        throw StoreUnavailable(message);
    }
    throw std::runtime_error(message);
}

[[noreturn]] void Fail(sqlite3* db, const char* what) {
    Throw(sqlite3_extended_errcode(db), std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

bool IsUnavailable(int code) {
    // The low byte of an extended code is its primary code, so SQLITE_BUSY_SNAPSHOT counts as
    // SQLITE_BUSY and SQLITE_IOERR_WRITE as SQLITE_IOERR.
    switch (code & 0xFF) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
        case SQLITE_NOMEM:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

void Connection::close() {
    std::lock_guard lock(mutex_);
    // Statements are finalized before the close, which would otherwise leave the connection open
    // while any remain.
    for (auto& [sql, statements] : kept_) {
        for (sqlite3_stmt* statement : statements) {
            sqlite3_finalize(statement);
        }
    }
    kept_.clear();
    sqlite3_close(db_);
    // Nulled so that the destructor's later close finds nothing to close.
    db_ = nullptr;
}

sqlite3_stmt* Connection::take(std::string_view sql, Kept*& kept) {
    {
        std::lock_guard lock(mutex_);
        auto found = kept_.find(sql);
        if (found == kept_.end()) {
            // Map nodes are never erased before close, so `kept` stays valid for the statement's
            // whole life even as other texts are added.
            found = kept_.emplace(std::string(sql), Kept{}).first;
        }
        kept = &found->second;
        // A statement currently taken is not in its vector, so a nested use of the same text finds
        // it empty and prepares a second, which joins the pool on give.
        if (!kept->empty()) {
            sqlite3_stmt* statement = kept->back();
            kept->pop_back();
            return statement;
        }
    }
    sqlite3_stmt* statement = nullptr;
    // Prepared outside the lock; SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept
    // and reused.
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
        Fail(db_, "prepare");
    }
    return statement;
}

void Connection::give(Kept& kept, sqlite3_stmt* statement) {
    // Reset ends the read or write it was doing; its error (if any) was reported by its step.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    std::lock_guard lock(mutex_);
    kept.push_back(statement);
}

std::vector<std::string> Connection::texts() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> all;
    for (const auto& [sql, statements] : kept_) {
        all.push_back(sql);
    }
    return all;
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        Fail(db, "prepare");
    }
}

SqliteStatement::SqliteStatement(Connection& connection, std::string_view sql)
    : db_(connection), connection_(&connection) {
    statement_ = connection.take(sql, kept_);
}

SqliteStatement::~SqliteStatement() {
    if (connection_ != nullptr) {
        connection_->give(*kept_, statement_);
    } else {
        sqlite3_finalize(statement_);
    }
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        Fail(db_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(db_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
    if (sqlite3_bind_blob(statement_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        Fail(db_, "bind");
    }
    return *this;
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Fail never returns, so every other code ends in an exception.
    Fail(db_, "step");
}

bool SqliteStatement::execute() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        return true;
    }
    // A constraint failure, in any extended form, is an answer rather than an error; the statement
    // is reset when given back or finalized.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
        return false;
    }
    Fail(db_, "execute");
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const {
    // Read as bytes, so text and blob columns come back unchanged; NULL and an empty value both
    // give an empty string.
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
}

Transaction::Transaction(Connection& connection) : db_(connection), connection_(&connection) {
    // IMMEDIATE takes the write lock at once, so a lock held elsewhere fails here, as
    // StoreUnavailable, before any change is made.
    SqliteStatement(connection, "BEGIN IMMEDIATE").execute();
}

Transaction::~Transaction() {
    if (done_) {
        return;
    }
    if (connection_ != nullptr) {
        try {
            SqliteStatement(*connection_, "ROLLBACK").execute();
        } catch (const std::exception&) {
            // A destructor cannot report it; the next BEGIN fails and is reported.
        }
    } else {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void Transaction::commit() {
    if (connection_ != nullptr) {
        SqliteStatement(*connection_, "COMMIT").execute();
    } else {
        ExecuteSql(db_, "COMMIT");
    }
    // Set only after COMMIT succeeded, so a failed commit is still rolled back by the destructor.
    done_ = true;
}

void ExecuteSql(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        // sqlite3_exec leaves the message unset on some failures; the code's own text is used
        // then.
        const std::string message = error != nullptr ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        Throw(code, "sql: " + message);
    }
}

}  // namespace velmora::service
