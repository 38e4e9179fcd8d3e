// The store's funds: top-ups, the withdrawal card, withdrawals and transfers between the funds
// and the credit points.
#include <openssl/crypto.h>

#include <stdexcept>

#include "store/SqliteStatement.h"
#include "store/Store.h"
#include "store/StoreRows.h"

namespace velmora::service {
namespace {

// Token hashes are compared in constant time, so that how long a refusal takes says nothing of
// how much of a guess was right.
bool SameHash(std::string_view a, std::string_view b) {
    // An empty hash never matches, not even another empty one, so TopUpRow never accepts a row
    // through an empty token hash. Only a difference in length is decided before the constant-time
    // compare.
    return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// The top-up row of a number; none when there is none or the token is not its.
std::optional<TopUp> TopUpRow(Connection& db, std::string_view number, std::string_view tokenHash) {
    // Reads the row first and checks the token after. An unknown number and a wrong token both
    // return none, so callers cannot tell the two apart.
    SqliteStatement query(
        db, std::string("SELECT ") + kTopUpColumns + " FROM top_ups WHERE top_up_number = ?");
    query.bind(1, number);
    if (!query.step()) {
        return std::nullopt;
    }
    TopUp topUp = ReadTopUp(query);
    if (!SameHash(topUp.tokenHash, tokenHash)) {
        return std::nullopt;
    }
    return topUp;
}

}  // namespace

// Every new top-up starts pending with paid_at 0, whatever state and paid time the given TopUp
// holds. The binds follow kTopUpColumns, eight values for the eight placeholders. Returns false
// when the insert fails.
bool Store::CreateTopUp(const TopUp& topUp) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(
        db_, std::string("INSERT INTO top_ups (") + kTopUpColumns + ") VALUES (?,?,?,?,?,?,?,?)");
    insert.bind(1, topUp.number).bind(2, topUp.accountId).bind(3, topUp.channel);
    insert.bind(4, topUp.amountFen).bind(5, TopUpPending).bind(6, topUp.tokenHash);
    insert.bind(7, topUp.createdAt).bind(8, std::int64_t{0});
    return insert.execute();
}

// Marks a pending top-up paid and credits its amount to the account's funds in one transaction.
// Refused covers both an unknown number and a wrong token. AlreadyPaid fills topUp with the stored
// row unchanged, and Confirmed fills it with the row as it is now written.
Store::TopUpConfirmation Store::ConfirmTopUp(std::string_view number, std::string_view tokenHash,
                                             std::int64_t now, TopUp& topUp) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    std::optional<TopUp> row = TopUpRow(db_, number, tokenHash);
    if (!row) {
        return TopUpConfirmation::Refused;
    }
    // The state moves only away from pending: a second confirmation pays nothing.
    SqliteStatement pay(db_,
                        "UPDATE top_ups SET state = ?, paid_at = ? "
                        "WHERE top_up_number = ? AND state = ?");
    pay.bind(1, TopUpPaid).bind(2, now).bind(3, number).bind(4, TopUpPending).execute();
    // No changed row means the state was no longer pending. Nothing was written, so returning
    // without commit loses nothing.
    if (sqlite3_changes(db_) != 1) {
        topUp = *row;
        return TopUpConfirmation::AlreadyPaid;
    }
    SqliteStatement credit(db_, "UPDATE accounts SET funds_fen = funds_fen + ? WHERE id = ?");
    credit.bind(1, row->amountFen).bind(2, row->accountId).execute();
    // Throwing skips the commit, so the state change above is undone along with the credit.
    if (sqlite3_changes(db_) != 1) {
        throw std::runtime_error("top-up of a missing account");
    }
    transaction.commit();
    // Built from the row read before the update plus the two fields the update set, rather than
    // read again.
    topUp = *row;
    topUp.state = TopUpPaid;
    topUp.paidAt = now;
    return TopUpConfirmation::Confirmed;
}

std::optional<TopUp> Store::FindTopUp(std::string_view number, std::string_view tokenHash) {
    std::lock_guard lock(mutex_);
    return TopUpRow(db_, number, tokenHash);
}

// Lists the account's top-ups of every state in insertion order, with no token check.
std::vector<TopUp> Store::TopUpsOf(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, std::string("SELECT ") + kTopUpColumns +
                                   " FROM top_ups WHERE account_id = ? ORDER BY id");
    query.bind(1, accountId);
    std::vector<TopUp> topUps;
    while (query.step()) {
        topUps.push_back(ReadTopUp(query));
    }
    return topUps;
}

// Overwrites the card fields whatever they held. Withdrawals already placed keep the card and bank
// that were copied into their own rows.
void Store::BindCard(std::int64_t accountId, std::string_view cardNumber, std::string_view bankName,
                     std::string_view remark) {
    std::lock_guard lock(mutex_);
    SqliteStatement bind(db_,
                         "UPDATE accounts SET card_number = ?, bank_name = ?, card_remark = ? "
                         "WHERE id = ?");
    bind.bind(1, cardNumber).bind(2, bankName).bind(3, remark).bind(4, accountId).execute();
}

// Moves the amount from funds into withdrawing funds and records a pending withdrawal, one at a
// time per account. The checks run in order: a missing account throws, an empty card number gives
// NoCard, and any nonzero withdrawing balance gives Pending. Example: funds 5000 and amount 3000
// leave funds 2000 and withdrawing 3000, while amount 6000 changes no row and gives
// InsufficientFunds. On Placed, balances holds the funds and withdrawing amounts after the move.
Store::WithdrawalPlacement Store::PlaceWithdrawal(const Withdrawal& withdrawal,
                                                  FundBalances& balances) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    SqliteStatement account(db_,
                            "SELECT card_number, bank_name, withdrawing_fen, funds_fen "
                            "FROM accounts WHERE id = ?");
    account.bind(1, withdrawal.accountId);
    if (!account.step()) {
        throw std::runtime_error("withdrawal from a missing account");
    }
    const std::string card = account.text(0);
    const std::string bank = account.text(1);
    if (card.empty()) {
        return WithdrawalPlacement::NoCard;
    }
    if (account.integer(2) != 0) {
        return WithdrawalPlacement::Pending;
    }
    // The checks are repeated in the statement that moves the money: the funds can never go
    // below zero, and a second withdrawal never joins a pending one.
    SqliteStatement move(db_,
                         "UPDATE accounts SET funds_fen = funds_fen - ?1, "
                         "withdrawing_fen = withdrawing_fen + ?1, withdrawal_arrival = ?2 "
                         "WHERE id = ?3 AND funds_fen >= ?1 AND withdrawing_fen = 0");
    // ?1 is bound once and used three times in the statement.
    move.bind(1, withdrawal.amountFen).bind(2, withdrawal.arrival).bind(3, withdrawal.accountId);
    move.execute();
    if (sqlite3_changes(db_) != 1) {
        return WithdrawalPlacement::InsufficientFunds;
    }
    // The card and bank read above are copied into the withdrawal, so a later BindCard does not
    // change where it goes. The withdrawal starts pending with done_at 0.
    SqliteStatement insert(db_, std::string("INSERT INTO withdrawals (") + kWithdrawalColumns +
                                    ") VALUES (?,?,?,?,?,?,?,?,?,?)");
    insert.bind(1, withdrawal.number).bind(2, withdrawal.accountId);
    insert.bind(3, withdrawal.amountFen).bind(4, card).bind(5, bank).bind(6, WithdrawalPending);
    insert.bind(7, withdrawal.requestedAt).bind(8, withdrawal.arrival);
    insert.bind(9, withdrawal.dueAt).bind(10, std::int64_t{0});
    if (!insert.execute()) {
        return WithdrawalPlacement::NumberTaken;  // rolled back: the funds are as they were
    }
    // Read again after the move so the caller gets the stored values.
    SqliteStatement funds(db_, "SELECT funds_fen, withdrawing_fen FROM accounts WHERE id = ?");
    funds.bind(1, withdrawal.accountId);
    funds.step();
    balances = {funds.integer(0), funds.integer(1)};
    transaction.commit();
    return WithdrawalPlacement::Placed;
}

// Returns pending withdrawals whose due time has come, earliest due first, with ties in insertion
// order.
std::vector<Withdrawal> Store::DueWithdrawals(std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, std::string("SELECT ") + kWithdrawalColumns +
                                   " FROM withdrawals WHERE state = ? AND due_at <= ? "
                                   "ORDER BY due_at, id");
    query.bind(1, WithdrawalPending).bind(2, now);
    std::vector<Withdrawal> withdrawals;
    while (query.step()) {
        withdrawals.push_back(ReadWithdrawal(query));
    }
    return withdrawals;
}

// Marks a pending withdrawal done and releases its amount from the withdrawing funds. Funds are
// not touched, because they were taken when the withdrawal was placed. An unknown number or a
// withdrawal no longer pending gives false and changes nothing. Example: withdrawing 3000 and a
// withdrawal of 3000 leave withdrawing 0 and clear the arrival text.
bool Store::FinishWithdrawal(std::string_view number, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    SqliteStatement finish(db_,
                           "UPDATE withdrawals SET state = ?, done_at = ? "
                           "WHERE withdrawal_number = ? AND state = ?");
    finish.bind(1, WithdrawalDone).bind(2, now).bind(3, number).bind(4, WithdrawalPending);
    finish.execute();
    if (sqlite3_changes(db_) != 1) {
        return false;
    }
    SqliteStatement row(db_,
                        "SELECT account_id, amount_fen FROM withdrawals "
                        "WHERE withdrawal_number = ?");
    row.bind(1, number);
    if (!row.step()) {
        return false;
    }
    SqliteStatement payOut(db_,
                           "UPDATE accounts SET withdrawing_fen = withdrawing_fen - ?1, "
                           "withdrawal_arrival = '' WHERE id = ?2 AND withdrawing_fen >= ?1");
    payOut.bind(1, row.integer(1)).bind(2, row.integer(0)).execute();
    // If the withdrawing funds are smaller than the amount, no row changes. The throw then skips
    // the commit, so the withdrawal stays pending.
    if (sqlite3_changes(db_) != 1) {
        throw std::runtime_error("withdrawal larger than the withdrawing funds");
    }
    transaction.commit();
    return true;
}

std::optional<Withdrawal> Store::FindWithdrawal(std::string_view number) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, std::string("SELECT ") + kWithdrawalColumns +
                                   " FROM withdrawals WHERE withdrawal_number = ?");
    query.bind(1, number);
    if (!query.step()) {
        return std::nullopt;
    }
    return ReadWithdrawal(query);
}

std::vector<Withdrawal> Store::WithdrawalsOf(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_, std::string("SELECT ") + kWithdrawalColumns +
                                   " FROM withdrawals WHERE account_id = ? ORDER BY id");
    query.bind(1, accountId);
    std::vector<Withdrawal> withdrawals;
    while (query.step()) {
        withdrawals.push_back(ReadWithdrawal(query));
    }
    return withdrawals;
}

// Moves an amount between funds and credit in either direction and records the transfer. Any other
// kind throws before the lock is taken. Example: funds 1000, credit 0 and 400 to credit leave
// funds 600 and credit 400. A move of 1200 changes no row and gives Insufficient, as does an
// unknown account id. On Moved, funds and credit hold the stored balances after the move.
Store::TransferResult Store::MoveFunds(const Transfer& transfer, std::int64_t& funds,
                                       std::int64_t& credit) {
    if (transfer.kind != TransferToCredit && transfer.kind != TransferToFunds) {
        throw std::invalid_argument("unknown transfer kind");
    }
    std::lock_guard lock(mutex_);
    Transaction transaction(db_);
    // The check and the move are one statement: the balance it leaves never goes below zero.
    SqliteStatement move(db_,
                         transfer.kind == TransferToCredit
                             ? "UPDATE accounts SET funds_fen = funds_fen - ?1, "
                               "credit_fen = credit_fen + ?1 WHERE id = ?2 AND funds_fen >= ?1"
                             : "UPDATE accounts SET credit_fen = credit_fen - ?1, "
                               "funds_fen = funds_fen + ?1 WHERE id = ?2 AND credit_fen >= ?1");
    move.bind(1, transfer.amountFen).bind(2, transfer.accountId).execute();
    if (sqlite3_changes(db_) != 1) {
        return TransferResult::Insufficient;
    }
    SqliteStatement insert(db_,
                           "INSERT INTO transfers (transfer_number, account_id, kind, amount_fen, "
                           "at) VALUES (?,?,?,?,?)");
    insert.bind(1, transfer.number).bind(2, transfer.accountId).bind(3, transfer.kind);
    insert.bind(4, transfer.amountFen).bind(5, transfer.at);
    if (!insert.execute()) {
        return TransferResult::NumberTaken;  // rolled back: the balances are as they were
    }
    SqliteStatement balances(db_, "SELECT funds_fen, credit_fen FROM accounts WHERE id = ?");
    balances.bind(1, transfer.accountId);
    balances.step();
    funds = balances.integer(0);
    credit = balances.integer(1);
    transaction.commit();
    return TransferResult::Moved;
}

// Returned in insertion order. The braced initializer must follow the select list's column order.
std::vector<Transfer> Store::TransfersOf(std::int64_t accountId) {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_,
                          "SELECT transfer_number, account_id, kind, amount_fen, at FROM transfers "
                          "WHERE account_id = ? ORDER BY id");
    query.bind(1, accountId);
    std::vector<Transfer> transfers;
    while (query.step()) {
        transfers.push_back(
            {query.text(0), query.integer(1), query.text(2), query.integer(3), query.integer(4)});
    }
    return transfers;
}

}  // namespace velmora::service
