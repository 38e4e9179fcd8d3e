/*
 * Keeps each account's daily sign-ins in SQLite and reports them back, with every method holding
 * mutex_ for its whole run. ClaimSignIn writes a sign-in row and adds its amount to the account's
 * credit inside one transaction, and commits only after it has read the new balance.
 * SummariseSignIns and SignIns only read. The summary totals, the single best sign-in and today's
 * row come from three separate queries.
 */
#include "store/Store.h"

#include "store/SqliteStatement.h"
#include "store/StoreRows.h"

namespace velmora::service {

std::optional<std::int64_t> Store::ClaimSignIn(std::int64_t id, const SignInEntry& entry) {
    std::lock_guard lock(mutex_);
    // The credit update and the read-back run only after the insert has succeeded, and commit() is
    // reached only when the account row is found.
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
    // No accounts row for id: the method returns before commit(), so the caller gets nullopt even
    // though the insert ran.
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
    // COUNT(*) always yields one row, and COALESCE turns the NULL sum of an account with no
    // sign-ins into 0. For an account with no sign-ins the totals are therefore count 0 and
    // totalFen 0.
    SqliteStatement totals(db_,
                           "SELECT COUNT(*), COALESCE(SUM(amount_fen), 0) FROM sign_ins "
                           "WHERE account_id = ?");
    totals.bind(1, id);
    totals.step();
    summary.count = static_cast<int>(totals.integer(0));
    summary.totalFen = totals.integer(1);
    // Ties on amount go to the later day. For example, 50 fen on two different days reports the
    // later of the two days as bestDay.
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
    // With no row for today, signedToday and todayFen keep the values the summary was constructed
    // with.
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
    // A limit of 0 binds LIMIT 0 and returns an empty vector. Rows from the same day come newest
    // id first.
    query.bind(1, id).bind(2, limit ? static_cast<std::int64_t>(*limit) : std::int64_t{-1});
    std::vector<SignInEntry> entries;
    while (query.step()) {
        entries.push_back(ReadSignIn(query));
    }
    return entries;
}
}  // namespace velmora::service
