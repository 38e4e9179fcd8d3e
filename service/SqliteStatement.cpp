/*
 * Wraps SQLite prepared statements and plain SQL execution so that every failure becomes an
 * exception. Codes that IsUnavailable recognises become StoreUnavailable, and the rest become
 * std::runtime_error, with the operation and SQLite's message in the text. A statement is prepared
 * in its constructor and bound through chained bind calls. It is then driven by step for queries
 * or execute for changes, and finalised by its destructor.
 */
#include "SqliteStatement.h"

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
    // This reads the connection's latest extended code and message, so it has to run straight
    // after the failing call, before another call on the same connection replaces them.
    Throw(sqlite3_extended_errcode(db), std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

bool IsUnavailable(int code) {
    // Keeping only the low byte turns an extended code into its primary code. For example, an
    // extended I/O read error still matches SQLITE_IOERR.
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

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        Fail(db, "prepare");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        Fail(db_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string_view only needs to last for the
    // call.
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
    Fail(db_, "step");
}

bool SqliteStatement::execute() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        return true;
    }
    // A constraint violation of any extended kind, such as a duplicate key, is returned as false
    // rather than thrown.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
        return false;
    }
    Fail(db_, "execute");
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) const {
    // The column is read as a blob so that text comes back byte for byte. A NULL column gives an
    // empty string.
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
}

void ExecuteSql(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (code != SQLITE_OK) {
        // sqlite3_exec may leave error null, in which case the code's generic string is used. The
        // message is copied before sqlite3_free releases it.
        const std::string message = error != nullptr ? error : sqlite3_errstr(code);
        sqlite3_free(error);
        Throw(code, "sql: " + message);
    }
}

}  // namespace velmora::service
