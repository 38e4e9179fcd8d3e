#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora::service {

// The database cannot be read or written just now: the disk is full, the file or its folder
// turned read-only, an I/O error, another process holds the lock. Nothing has changed (the
// transaction around the failing statement rolls back); the same request may work later.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether an SQLite result code (primary or extended) is one of those.
bool IsUnavailable(int code);

// One prepared statement with bound parameters (never text pasted into SQL). A constraint
// violation is an answer of `execute`; an unavailable database throws StoreUnavailable; any
// other error std::runtime_error.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1.
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bindBlob(int index, std::string_view bytes);

    // Steps once: true while a row is available.
    bool step();
    // Runs a statement that returns no rows: false when it broke a constraint (a duplicate key).
    bool execute();

    // Columns of the current row, numbered from 0.
    std::int64_t integer(int column) const;
    std::string text(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Runs SQL without parameters (schema, transaction control); throws on failure, as statements do.
void ExecuteSql(sqlite3* db, const char* sql);

// Rolls back unless committed, so that an exception leaves no half-done change behind.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { ExecuteSql(db_, "BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        ExecuteSql(db_, "COMMIT");
        done_ = true;
    }

private:
    sqlite3* db_;
    bool done_ = false;
};

}  // namespace velmora::service
