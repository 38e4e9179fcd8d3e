#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// One SQLite connection with the statements prepared on it: each text is compiled once and its
// statement reused by every later request (compiling costs more than running most of ours). A
// statement in use when the same text is asked again (a nested read) gets a second one.
class Connection {
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    operator sqlite3*() const { return db_; }
    // For sqlite3_open_v2.
    sqlite3** handle() { return &db_; }
    // Finalizes the kept statements and closes the connection.
    void close();

    // The statements kept for one text (they live as long as the connection).
    using Kept = std::vector<sqlite3_stmt*>;
    // A statement of `sql`, reset and unbound, prepared now unless one is kept; `kept` receives
    // where `give` puts it back.
    sqlite3_stmt* take(std::string_view sql, Kept*& kept);
    void give(Kept& kept, sqlite3_stmt* statement);
    // The texts of the statements prepared so far.
    std::vector<std::string> texts();

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::unordered_map<std::string, Kept, TextHash, std::equal_to<>> kept_;
};

// One prepared statement with bound parameters (never text pasted into SQL). A constraint
// violation is an answer of `execute`; an unavailable database throws StoreUnavailable; any
// other error std::runtime_error.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    // A statement the connection keeps: given back, reset, when this ends.
    SqliteStatement(Connection& connection, std::string_view sql);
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
    Connection* connection_ = nullptr;
    Connection::Kept* kept_ = nullptr;
};

// Runs SQL without parameters (schema, transaction control); throws on failure, as statements do.
void ExecuteSql(sqlite3* db, const char* sql);

// Rolls back unless committed, so that an exception leaves no half-done change behind.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) { ExecuteSql(db_, "BEGIN IMMEDIATE"); }
    // With the connection's kept statements for BEGIN, COMMIT and ROLLBACK.
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    sqlite3* db_;
    Connection* connection_ = nullptr;
    bool done_ = false;
};

}  // namespace velmora::service
