/*
 * Stores recharge orders and charged verification queries in SQLite, each method holding the
 * store's mutex for its whole run. An order moves through three steps: PlaceOrder moves its price
 * from the available credit to the frozen credit and inserts it as submitted. DueOrders then lists
 * the submitted orders whose due time has come, and FinishOrder settles each one by consuming the
 * frozen price or handing it back to the credit. ChargeQuery takes a query's price from the credit
 * at once, with nothing frozen. Each change returns before commit on failure, so the account's
 * balances stay as they were.
 */
#include "store/Store.h"

#include "store/SqliteStatement.h"
#include "store/StoreRows.h"

namespace velmora::service {

// With credit 1000, frozen 0 and a price of 300, the account ends at credit 700 and frozen 300,
// and balances is set to {700, 300}. With credit 200 the update matches no row. An unknown account
// id also matches no row, and both cases answer InsufficientCredit.
Store::Placement Store::PlaceOrder(const Order& order, CreditBalances& balances) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // The check and the move are one statement: the credit can never go below zero.
    SqliteStatement freeze(db_,
                           "UPDATE accounts SET credit_fen = credit_fen - ?1, "
                           "frozen_fen = frozen_fen + ?1 WHERE id = ?2 AND credit_fen >= ?1");
    freeze.bind(1, order.priceFen).bind(2, order.accountId).execute();
    // sqlite3_changes counts the rows changed by the last statement; it is 1 only when the id
    // exists and the credit covers the price.
    if (sqlite3_changes(db_) != 1) {
        return Placement::InsufficientCredit;
    }
    // The twelve placeholders follow the order of kOrderColumns, so ReadOrder can read the row
    // back.
    SqliteStatement insert(db_, std::string("INSERT INTO orders (") + kOrderColumns +
                                    ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    insert.bind(1, order.number).bind(2, order.accountId).bind(3, order.kind);
    insert.bind(4, order.target).bind(5, order.faceValue).bind(6, order.priceFen);
    // A new order always starts submitted, with feedback_at 0.
    insert.bind(7, order.option).bind(8, order.extra).bind(9, OrderSubmitted);
    insert.bind(10, order.submittedAt).bind(11, order.dueAt).bind(12, std::int64_t{0});
    // A number already in orders breaks the UNIQUE constraint, and the insert fails.
    if (!insert.execute()) {
        return Placement::NumberTaken;  // rolled back: the credit is as it was
    }
    // The balances are read inside the transaction, so they already show the freeze.
    SqliteStatement credit(db_, "SELECT credit_fen, frozen_fen FROM accounts WHERE id = ?");
    credit.bind(1, order.accountId);
    if (!credit.step()) {
        throw std::runtime_error("order placed for a missing account");
    }
    balances = {credit.integer(0), credit.integer(1)};
    transaction.commit();
    return Placement::Placed;
}

// With now = 1000, orders due at 900 and at 1000 are returned and one due at 1001 is not. The
// oldest due come first, and id breaks ties between equal due times.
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

// Returns false for an unknown number or an order already done or failed, and changes nothing
// then. With a price of 300, delivered takes the frozen amount down by 300 and leaves the credit
// alone. Not delivered also puts 300 back onto the credit.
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
    // The number is UNIQUE, so the order the update just changed is the only row this can find.
    SqliteStatement order(db_, "SELECT account_id, price_fen FROM orders WHERE order_number = ?");
    order.bind(1, number);
    if (!order.step()) {
        return false;
    }
    const std::int64_t account = order.integer(0);
    const std::int64_t price = order.integer(1);
    // Both statements take ?1 twice, so the price is bound only once.
    SqliteStatement release(db_, delivered ? "UPDATE accounts SET frozen_fen = frozen_fen - ?1 "
                                             "WHERE id = ?2"
                                           : "UPDATE accounts SET frozen_fen = frozen_fen - ?1, "
                                             "credit_fen = credit_fen + ?1 WHERE id = ?2");
    release.bind(1, price).bind(2, account).execute();
    transaction.commit();
    return true;
}

// order_number is UNIQUE, so there is at most one row.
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

// Every order of the account, oldest row first.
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

// With credit 500 and a price of 120, the credit becomes 380 and availableFen is set to 380.
// availableFen is written only when the answer is Charged.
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
    // The columns are named here in the same order as kQueryColumns, so ReadQuery can read the row
    // back.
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

// Every query of the account, oldest row first.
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
