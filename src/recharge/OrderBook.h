#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "payment/PaidOrder.h"
#include "shell/ServiceClock.h"

namespace velmora {

class ServerResponse;

// Where the record of an order can lie on the service's clock (UTC moments, both ends included):
// from just before its request left to just after its exchange ended.
struct RecordWindow {
    QDateTime from;
    QDateTime to;

    bool contains(const QDateTime& moment) const { return moment >= from && moment <= to; }
};

// Follow-up timing: asked after 10 s first, then at twice the last pause up to 60 s; given up 30
// minutes after the order was placed.
namespace FollowTiming {
inline constexpr int FirstPauseSeconds = 10;
inline constexpr int LongestPauseSeconds = 60;
inline constexpr int GiveUpSeconds = 30 * 60;
// How far the service's clock, as learned from its answers, may be off (the header counts whole
// seconds, and the answer takes its time to arrive).
inline constexpr int ClockSlackSeconds = 5;
// The same while no answer has told the service's clock: the client's own clock is all there is.
inline constexpr int UnknownClockSlackSeconds = 120;
// How long after a lost exchange ended the service may still have written the order.
inline constexpr int LateRecordSeconds = 60;
// A repeat of an order within this time is questioned.
inline constexpr int RepeatWindowSeconds = 10 * 60;
}  // namespace FollowTiming

// The window of an order whose request left when the client's clock read `sentAt` and whose
// exchange ended at `endedAt` (the client's clock too); `answered`: the service's answer said it
// took the order, so its record was written before the answer left.
RecordWindow WindowOfExchange(const ServiceClock& clock, const QDateTime& sentAt,
                              const QDateTime& endedAt, bool answered);

// What the client knows of one recharge order it placed: enough to ask whether the same order
// was just placed, to follow it until the service has finished with it, and to place it again.
// No password is ever part of it.
struct TrackedOrder {
    enum class Stage {
        Following,    // placed; the service has not finished with it yet
        Succeeded,    // the record says the credit arrived
        Refunded,     // the record says it failed and the price went back
        GivenUp,      // still pending after the following time; the user was told
        Unconfirmed,  // the answer was lost and its record not found yet: followed until it
                      // shows, and a repeat is questioned
        NotFound,     // unconfirmed, and no record showed while it was followed
    };
    QString kind;  // the order kind as sent ("话费充值" …)
    QString target;
    QString faceValue;
    Money price;
    QString option;
    QString extra;
    QDateTime submittedAt;  // when the request left, by the client's clock (as the user saw it)
    RecordWindow record;    // where its record can lie on the service's clock
    bool answered = false;  // the service's answer said it took the order
    QString number;         // the service's order number, once a record showed it
    QString status;         // the record's own word ("充值中", "成功" …), empty before any
    Stage stage = Stage::Following;
    QDateTime nextPollAt;  // when it is asked for next, while followed
    int polls = 0;         // how often it was asked for

    bool following() const { return stage == Stage::Following || stage == Stage::Unconfirmed; }
    // Whether the records can be asked for it by its number (the service's 16 digits are known).
    bool numberKnown() const { return number.size() == 16; }
    // The same order to place again ("再次充值").
    PendingOrder Again() const;
};

// One recharge record of a "chaxun.php" listing.
struct RecordedOrder {
    QString number;
    QString kindWord;  // the records' word: "手机充值", "宽带充值" …
    QString target;
    QString faceValue;
    QString status;
    QDateTime submittedAt;  // the service's local time, as wall time (see `ServiceClock`)
};

// The recharge records of a listing answer (the header and closing lines are not records); none
// for an answer that is not a listing.
std::vector<RecordedOrder> ReadRecordedOrders(const ServerResponse& answer);

// Face values compare as numbers when both are numbers ("50" and "50.00" are one value). A face
// value is a count (yuan of a face, megabytes, months, Q coins), not an amount paid.
bool SameFaceValue(const QString& a, const QString& b);

// How a record's status word ends the following: not at all while the service still works on
// the order (or for a word the client does not know), else success or refund.
enum class RecordOutcome { Pending, Succeeded, Refunded };
RecordOutcome OutcomeOfStatus(const QString& status);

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
    // Hands the book to the writer thread, which replaces the file atomically (owner-only); false
    // when it has no file (no folder or account). A file that cannot be written keeps the book
    // in memory until the next save.
    bool Save() const;
    // Waits until every saved book is on disk (reading a book waits for it too).
    static void FlushWrites();

    // The latest order of the same kind, target and face value (and product) placed within the
    // repeat window before `now`; none otherwise.
    std::optional<TrackedOrder> RecentRepeat(const PendingOrder& order, const QDateTime& now) const;
    // Whether an order number is already one of this book's orders.
    bool Knows(const QString& number) const;

    // Gives each followed order without a number, oldest first, the earliest record of its kind,
    // target and face value that lies in its window and is claimed by no other order: a record is
    // claimed by one order only. Record times are read in the service's zone; while that is not
    // known, an answered order (whose window is the few seconds of its exchange) may show it,
    // and `clock` learns it (the client's own zone is tried first); any other order assumes the
    // client's own zone. Returns the orders that got their record.
    std::vector<TrackedOrder*> ClaimRecords(const std::vector<RecordedOrder>& records,
                                            ServiceClock& clock);

    // The service's zone as learned earlier (kept with the book).
    std::optional<int> serviceZone() const { return serviceZone_; }
    void setServiceZone(std::optional<int> zone) { serviceZone_ = zone; }

private:
    QString folder_;
    QString userName_;
    std::vector<TrackedOrder> orders_;
    std::optional<int> serviceZone_;
};

// The record of a lost answer: the earliest record of the order's kind, target and face value
// that lies in `window` (read in the learned zone, else the client's own) and is not one of
// `book`'s orders.
std::optional<RecordedOrder> FindPlacedOrder(const std::vector<RecordedOrder>& records,
                                             const PendingOrder& order, const RecordWindow& window,
                                             const OrderBook& book, const ServiceClock& clock);

// The service's days ("自定义日期", first and last day included) that surely hold every moment from
// `from` to `to`: by the learned zone, else wide enough for any zone.
struct DaySpan {
    QDate first;
    QDate last;
};
DaySpan DaysHolding(const QDateTime& from, const QDateTime& to, const ServiceClock& clock);

}  // namespace velmora
