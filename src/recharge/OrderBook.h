#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "payment/PaidOrder.h"

namespace velmora {

class ServerResponse;

// What the client knows of one recharge order it placed: enough to ask whether the same order
// was just placed, to follow it until the service has finished with it, and to place it again.
// No password is ever part of it.
struct TrackedOrder {
    enum class Stage {
        Following,    // placed; the service has not finished with it yet
        Succeeded,    // the record says the credit arrived
        Refunded,     // the record says it failed and the price went back
        GivenUp,      // still pending after the following time; the user was told
        Unconfirmed,  // the answer was lost and the lookup failed: kept so a repeat is questioned
    };
    QString kind;  // the order kind as sent ("话费充值" …)
    QString target;
    QString faceValue;
    double price = 0;
    QString option;
    QString extra;
    QDateTime submittedAt;  // when the request left
    QString number;         // the service's order number, once a record showed it
    QString status;         // the record's own word ("充值中", "成功" …), empty before any
    Stage stage = Stage::Following;
    QDateTime nextPollAt;  // when it is asked for next, while followed
    int polls = 0;         // how often it was asked for

    bool following() const { return stage == Stage::Following; }
};

// One recharge record of a "chaxun.php" listing.
struct RecordedOrder {
    QString number;
    QString kindWord;  // the records' word: "手机充值", "宽带充值" …
    QString target;
    QString faceValue;
    QString status;
    QDateTime submittedAt;
};

// The recharge records of a listing answer (the header and closing lines are not records); none
// for an answer that is not a listing.
std::vector<RecordedOrder> ReadRecordedOrders(const ServerResponse& answer);

// Face values compare as numbers when both are numbers ("50" and "50.00" are one value).
bool SameFaceValue(const QString& a, const QString& b);

// How a record's status word ends the following: not at all while the service still works on
// the order (or for a word the client does not know), else success or refund.
enum class RecordOutcome { Pending, Succeeded, Refunded };
RecordOutcome OutcomeOfStatus(const QString& status);

// Follow-up timing: asked after 10 s first, then at twice the last pause up to 60 s; given up 30
// minutes after the order was placed.
namespace FollowTiming {
inline constexpr int FirstPauseSeconds = 10;
inline constexpr int LongestPauseSeconds = 60;
inline constexpr int GiveUpSeconds = 30 * 60;
// A record counts for a lost answer when submitted no earlier than this before the request left.
inline constexpr int LookupSlackSeconds = 120;
// A repeat of an order within this time is questioned.
inline constexpr int RepeatWindowSeconds = 10 * 60;
}  // namespace FollowTiming
// The pause before poll number `polls` + 1 of an order.
int PauseBeforePoll(int polls);

// One account's recharge orders, newest last, kept in one JSON file that is replaced atomically.
class OrderBook {
public:
    OrderBook() = default;
    // The book of `userName` in `folder`. A missing or unreadable file gives an empty book.
    OrderBook(const QString& folder, const QString& userName);

    // The file of an account: the user name as it is when it holds only 0-9 and a-z, else its
    // UTF-8 bytes in hexadecimal, so that no name can leave the folder.
    static QString FileName(const QString& userName);
    // The folder of the books: "velmora/orders" under the XDG data home.
    static QString DefaultFolder();

    const QString& userName() const { return userName_; }
    std::vector<TrackedOrder>& orders() { return orders_; }
    const std::vector<TrackedOrder>& orders() const { return orders_; }

    // Adds an order and saves the book. Orders finished more than two days ago are dropped.
    TrackedOrder& Add(const TrackedOrder& order, const QDateTime& now);
    // Writes the book; false when the file could not be written (the book stays in memory).
    bool Save() const;

    // The latest order of the same kind, target and face value (and product) placed within the
    // repeat window before `now`; none otherwise.
    std::optional<TrackedOrder> RecentRepeat(const PendingOrder& order, const QDateTime& now) const;
    // Whether an order number is already one of this book's orders.
    bool Knows(const QString& number) const;

    // Gives each followed order without a number the earliest record of its kind, target and face
    // value submitted no earlier than the lookup slack before it and claimed by no other order.
    void ClaimRecords(const std::vector<RecordedOrder>& records);

private:
    QString folder_;
    QString userName_;
    std::vector<TrackedOrder> orders_;
};

// The record of a lost answer: the newest record of the order's kind, target and face value,
// submitted no earlier than the lookup slack before `sentAt` and not one of `book`'s orders.
std::optional<RecordedOrder> FindPlacedOrder(const std::vector<RecordedOrder>& records,
                                             const PendingOrder& order, const QDateTime& sentAt,
                                             const OrderBook& book);

}  // namespace velmora
