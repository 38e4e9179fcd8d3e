/*
 * Pairs each table's column list with a reader that turns one result row into its record. A reader
 * takes the columns by position, counting up from 0, so a SELECT must begin with the list exactly
 * as written. A list and its reader change together: a column added, dropped or moved in one must
 * be matched in the other.
 */
#pragma once

// The store's rows as its files read them: each table's columns, in the order its reader reads
// them. Internal to the store (its Store*.cpp files).
#include "store/SqliteStatement.h"
#include "store/StoreRecords.h"

namespace velmora::service {

// ReadOrder reads these twelve columns, and PlaceOrder's INSERT binds them in this same order.
inline constexpr const char* kOrderColumns =
    "order_number, account_id, kind, target, face_value, price_fen, option_text, extra_text, "
    "state, submitted_at, due_at, feedback_at";

// c counts the columns: order_number is column 0 and feedback_at is column 11.
inline Order ReadOrder(const SqliteStatement& row) {
    Order o;
    int c = 0;
    o.number = row.text(c++);
    o.accountId = row.integer(c++);
    o.kind = row.text(c++);
    o.target = row.text(c++);
    o.faceValue = row.text(c++);
    o.priceFen = row.integer(c++);
    o.option = row.text(c++);
    o.extra = row.text(c++);
    o.state = row.text(c++);
    o.submittedAt = row.integer(c++);
    o.dueAt = row.integer(c++);
    o.feedbackAt = row.integer(c++);
    return o;
}

// The row id comes first; SignInNumber builds a sign-in's listed number from it.
inline constexpr const char* kSignInColumns = "id, day, amount_fen, mode, terminal, at";

// Column 0 is the row id, read into s.id.
inline SignInEntry ReadSignIn(const SqliteStatement& row) {
    SignInEntry s;
    int c = 0;
    s.id = row.integer(c++);
    s.day = row.text(c++);
    s.amountFen = row.integer(c++);
    s.mode = row.text(c++);
    s.terminal = row.text(c++);
    s.at = row.text(c++);
    return s;
}

// ChargeQuery's INSERT names these columns in the same order.
inline constexpr const char* kQueryColumns =
    "query_number, account_id, kind, person_name, id_number, detail, price_fen, at";

inline QueryRecord ReadQuery(const SqliteStatement& row) {
    QueryRecord q;
    int c = 0;
    q.number = row.text(c++);
    q.accountId = row.integer(c++);
    q.kind = row.text(c++);
    q.personName = row.text(c++);
    q.idNumber = row.text(c++);
    q.detail = row.text(c++);
    q.priceFen = row.integer(c++);
    q.at = row.integer(c++);
    return q;
}

// token_hash holds the hash of the token, never the token itself.
inline constexpr const char* kTopUpColumns =
    "top_up_number, account_id, channel, amount_fen, state, token_hash, created_at, paid_at";

inline TopUp ReadTopUp(const SqliteStatement& row) {
    TopUp t;
    int c = 0;
    t.number = row.text(c++);
    t.accountId = row.integer(c++);
    t.channel = row.text(c++);
    t.amountFen = row.integer(c++);
    t.state = row.text(c++);
    t.tokenHash = row.text(c++);
    t.createdAt = row.integer(c++);
    t.paidAt = row.integer(c++);
    return t;
}

// arrival is read as text and due_at as seconds, both describing the same arrival.
inline constexpr const char* kWithdrawalColumns =
    "withdrawal_number, account_id, amount_fen, card_number, bank_name, state, requested_at, "
    "arrival, due_at, done_at";

inline Withdrawal ReadWithdrawal(const SqliteStatement& row) {
    Withdrawal w;
    int c = 0;
    w.number = row.text(c++);
    w.accountId = row.integer(c++);
    w.amountFen = row.integer(c++);
    w.cardNumber = row.text(c++);
    w.bankName = row.text(c++);
    w.state = row.text(c++);
    w.requestedAt = row.integer(c++);
    w.arrival = row.text(c++);
    w.dueAt = row.integer(c++);
    w.doneAt = row.integer(c++);
    return w;
}

// voucher_code is an empty string when no voucher was used.
inline constexpr const char* kLevelChangeColumns =
    "change_number, account_id, kind, from_level, to_level, price_fen, voucher_code, at";

inline LevelChange ReadLevelChange(const SqliteStatement& row) {
    LevelChange l;
    int c = 0;
    l.number = row.text(c++);
    l.accountId = row.integer(c++);
    l.kind = row.text(c++);
    l.fromLevel = row.text(c++);
    l.toLevel = row.text(c++);
    l.priceFen = row.integer(c++);
    l.voucherCode = row.text(c++);
    l.at = row.integer(c++);
    return l;
}

}  // namespace velmora::service
