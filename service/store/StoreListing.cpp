// The store's record listing: an account's records of one kind in a span of time, and the one
// record a number names.
#include <cstdio>

#include "store/LocalTime.h"
#include "store/SqliteStatement.h"
#include "store/Store.h"
#include "store/StoreRows.h"

namespace velmora::service {
namespace {

constexpr std::string_view kSignInNumberPrefix = "QD";

// Where each kind is kept: its table, columns, number column and the time it is listed by.
// The account's records are found by the table's account index (sign-ins by their
// (account_id, day) key).
struct RecordTable {
    const char* table;
    const char* columns;
    const char* numberColumn;
    const char* timeColumn;
    bool paidOnly;  // top-ups: only the paid ones are records (bound as ?5 / ?3 below)
};
constexpr RecordTable kOrderTable = {"orders", kOrderColumns, "order_number", "submitted_at",
                                     false};
constexpr RecordTable kSignInTable = {"sign_ins", kSignInColumns, nullptr, "at", false};
constexpr RecordTable kTopUpTable = {"top_ups", kTopUpColumns, "top_up_number", "created_at", true};
constexpr RecordTable kWithdrawalTable = {"withdrawals", kWithdrawalColumns, "withdrawal_number",
                                          "requested_at", false};
constexpr RecordTable kQueryTable = {"queries", kQueryColumns, "query_number", "at", false};
constexpr RecordTable kLevelChangeTable = {"level_changes", kLevelChangeColumns, "change_number",
                                           "at", false};

// ?1 the account, ?2 and ?3 the span, ?4 the limit, ?5 the paid state.
std::string ListingSql(const RecordTable& t) {
    return std::string("SELECT ") + t.columns + " FROM " + t.table + " WHERE account_id = ?1 AND " +
           t.timeColumn + " BETWEEN ?2 AND ?3" + (t.paidOnly ? " AND state = ?5" : "") +
           " ORDER BY " + t.timeColumn + " DESC, id DESC LIMIT ?4";
}

// ?1 the account, ?2 the number, ?3 the paid state.
std::string NumberSql(const RecordTable& t) {
    return std::string("SELECT ") + t.columns + " FROM " + t.table + " WHERE account_id = ?1 AND " +
           t.numberColumn + " = ?2" + (t.paidOnly ? " AND state = ?3" : "");
}

template <typename Row>
std::vector<Row> Rows(SqliteStatement& query, Row (*read)(const SqliteStatement&)) {
    std::vector<Row> rows;
    while (query.step()) {
        rows.push_back(read(query));
    }
    return rows;
}

// A listing of one table whose times are seconds since the epoch.
template <typename Row>
std::vector<Row> ListTable(Connection& db, const RecordTable& table,
                           Row (*read)(const SqliteStatement&), std::int64_t accountId,
                           std::int64_t from, std::int64_t to, std::size_t limit) {
    SqliteStatement query(db, ListingSql(table));
    query.bind(1, accountId).bind(2, from).bind(3, to).bind(4, static_cast<std::int64_t>(limit));
    if (table.paidOnly) {
        query.bind(5, TopUpPaid);
    }
    return Rows(query, read);
}

// The record of that number in one table (none or one: numbers are unique in their table).
template <typename Row>
std::vector<Row> FindInTable(Connection& db, const RecordTable& table,
                             Row (*read)(const SqliteStatement&), std::int64_t accountId,
                             std::string_view number) {
    SqliteStatement query(db, NumberSql(table));
    query.bind(1, accountId).bind(2, number);
    if (table.paidOnly) {
        query.bind(3, TopUpPaid);
    }
    return Rows(query, read);
}

// The day ("2024-03-05") and row of a sign-in number; none for any other text.
struct SignInKey {
    std::string day;
    std::int64_t id = 0;
};
std::optional<SignInKey> ReadSignInNumber(std::string_view number) {
    if (number.size() != 16 || !number.starts_with(kSignInNumberPrefix) ||
        number.find_first_not_of("0123456789", 2) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view day = number.substr(2, 8);
    SignInKey key;
    key.day = std::string(day.substr(0, 4)) + "-" + std::string(day.substr(4, 2)) + "-" +
              std::string(day.substr(6, 2));
    key.id = std::stoll(std::string(number.substr(10)));
    return key;
}

}  // namespace

std::string SignInNumber(const SignInEntry& entry) {
    std::string day = entry.day;
    std::erase(day, '-');
    char row[24];
    std::snprintf(row, sizeof row, "%06lld", static_cast<long long>(entry.id));
    return std::string(kSignInNumberPrefix) + day + row;
}

ListedRecords Store::ListRecords(std::int64_t accountId, RecordKind kind, std::int64_t from,
                                 std::int64_t to, std::size_t limit) {
    std::lock_guard lock(mutex_);
    ListedRecords listed;
    switch (kind) {
        case RecordKind::Orders:
            listed.orders = ListTable(db_, kOrderTable, ReadOrder, accountId, from, to, limit);
            break;
        case RecordKind::SignIns: {
            // Sign-ins keep their local time as text ("2024-03-05 08:07:09"), which sorts and
            // compares as the time does.
            SqliteStatement query(db_, ListingSql(kSignInTable));
            query.bind(1, accountId).bind(2, LocalDateTime(from)).bind(3, LocalDateTime(to));
            query.bind(4, static_cast<std::int64_t>(limit));
            listed.signIns = Rows(query, ReadSignIn);
            break;
        }
        case RecordKind::TopUps:
            listed.topUps = ListTable(db_, kTopUpTable, ReadTopUp, accountId, from, to, limit);
            break;
        case RecordKind::Withdrawals:
            listed.withdrawals =
                ListTable(db_, kWithdrawalTable, ReadWithdrawal, accountId, from, to, limit);
            break;
        case RecordKind::Queries:
            listed.queries = ListTable(db_, kQueryTable, ReadQuery, accountId, from, to, limit);
            break;
        case RecordKind::LevelChanges:
            listed.levelChanges =
                ListTable(db_, kLevelChangeTable, ReadLevelChange, accountId, from, to, limit);
            break;
    }
    return listed;
}

ListedRecords Store::FindRecord(std::int64_t accountId, std::string_view number) {
    std::lock_guard lock(mutex_);
    ListedRecords found;
    if (const std::optional<SignInKey> key = ReadSignInNumber(number)) {
        SqliteStatement query(db_, std::string("SELECT ") + kSignInColumns +
                                       " FROM sign_ins WHERE account_id = ? AND day = ? "
                                       "AND id = ?");
        query.bind(1, accountId).bind(2, key->day).bind(3, key->id);
        found.signIns = Rows(query, ReadSignIn);
        return found;
    }
    // Each table draws its numbers apart; should two ever hold the same one, the first kind
    // below is the one found.
    found.orders = FindInTable(db_, kOrderTable, ReadOrder, accountId, number);
    if (!found.orders.empty()) {
        return found;
    }
    found.topUps = FindInTable(db_, kTopUpTable, ReadTopUp, accountId, number);
    if (!found.topUps.empty()) {
        return found;
    }
    found.withdrawals = FindInTable(db_, kWithdrawalTable, ReadWithdrawal, accountId, number);
    if (!found.withdrawals.empty()) {
        return found;
    }
    found.queries = FindInTable(db_, kQueryTable, ReadQuery, accountId, number);
    if (!found.queries.empty()) {
        return found;
    }
    found.levelChanges = FindInTable(db_, kLevelChangeTable, ReadLevelChange, accountId, number);
    return found;
}

}  // namespace velmora::service
