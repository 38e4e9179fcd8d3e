#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "protocol/Response.h"
#include "protocol/Script.h"
#include "recharge/OrderBook.h"
#include "recharge/OrderNotifier.h"

namespace velmora {

struct ClientContext;

// Keeps the account's recharge orders and follows each one until the service has finished with
// it. Following is the client's own work between the user's exchanges: a poll starts only while
// no exchange is pending, runs off the user-interface thread (so it holds no input, and an
// exchange the user starts meanwhile goes out at once beside it), and its answer changes only
// the tracker, never the account record. Once an order has finished the balances are refreshed
// the usual way ("shuaxin.php") when the client is idle.
class OrderTracker : public QObject {
    Q_OBJECT
public:
    // Books are kept in `folder` (empty: `OrderBook::DefaultFolder()`).
    OrderTracker(ClientContext& context, QObject* parent, QString folder = {});
    ~OrderTracker() override;

    // Replaces where finished orders are told (the desktop's notifications by default).
    void setNotifier(std::unique_ptr<OrderNotifier> notifier);
    // Starts the heartbeat that polls when due (the program; tests call `Tick`).
    void StartFollowing(int heartbeatMs = 1000);

    // The book of the logged-in account (an empty one while nobody is logged in).
    OrderBook& book();

    // An order of the same kind, target and face value placed within the last ten minutes.
    std::optional<TrackedOrder> RecentRepeat(const PendingOrder& order);
    // An order the service's answer took, its request sent when the client's clock read
    // `sentAt` (the answer came just now); `number` when its record is known already.
    void Placed(const PendingOrder& order, const QDateTime& sentAt, const QString& number = {});
    // An order whose answer was lost and whose record was not found (yet): followed for a while
    // in case its record shows, and a repeat within ten minutes is questioned. Its exchange
    // ended at `endedAt`.
    void Unconfirmed(const PendingOrder& order, const QDateTime& sentAt, const QDateTime& endedAt);

    // The lookup after a lost answer, whose exchange ran from `sentAt` to `endedAt`: the recharge
    // records of the service's days around it, asked for at once (the user's own exchange,
    // holding input like any other). Orders already followed claim their records first; found,
    // the order is followed with its number.
    enum class LookupResult { Found, NotFound, Failed };
    LookupResult LookUpLostOrder(const PendingOrder& order, const QDateTime& sentAt,
                                 const QDateTime& endedAt);

    // One beat: takes up the logged-in account's book, gives up orders followed too long, starts
    // a poll when one is due and the client is idle, and refreshes the balances when an order
    // finished and the client is idle.
    void Tick();
    // Whether a poll or a refresh of the tracker's own is on its way.
    bool pollRunning() const { return worker_.joinable(); }
    // Whether following stopped because the service refused this login's password (a password
    // changed elsewhere): no background exchange goes out until the next login.
    bool stoppedForLogin() const;
    // Whether the balances wait for an idle moment to be refreshed.
    bool refreshWanted() const { return refreshWanted_; }

    // Refreshes the balances at once through "shuaxin.php", as the refresh button does (the
    // user's own exchange, after a lost order was found); a failure is not told, since nobody
    // pressed a button.
    void RefreshBalances();

    // The orders placed today (by the client's clock), newest first.
    std::vector<TrackedOrder> TodaysOrders();

    // The notification texts of a finished or given-up order.
    static QString OrderSummaryLine(const TrackedOrder& order);

signals:
    // An order was added or its status changed.
    void changed();

private:
    bool Idle() const;
    void TakeUpAccount();
    void GiveUpOverdue(const QDateTime& now);
    void StartPoll(const QDateTime& now);
    // Runs `script` with `fields` on the worker thread; `apply` gets its answer back on the
    // user-interface thread, once the worker has ended and the answer's clock has been read.
    void StartBackground(const QString& script, const QStringList& fields,
                         std::function<void(const ScriptResult&)> apply);
    void ApplyPoll(const QString& user, unsigned login, const ScriptResult& result);
    // The refresh after a finished order: the client's own work, run like a poll, off the
    // user-interface thread, holding no input. Its answer is applied only when no exchange of
    // the user began meanwhile (whose answer is as new or newer); else it is asked again later.
    void StartRefresh();
    void ApplyRefresh(const QString& user, unsigned login, unsigned long long holdsBefore,
                      const ScriptResult& result);
    // What a refresh answer for this login does to the record and the panes.
    void LoadRefresh(const ScriptResult& result);
    // Keeps a new order in the book and saves it (`number` once its record is known).
    void Add(const PendingOrder& order, const QDateTime& sentAt, const QDateTime& endedAt,
             bool answered, TrackedOrder::Stage stage, const QString& number = {});
    // Gives followed orders their records; an unconfirmed order whose record shows is told.
    void ClaimRecords(const std::vector<RecordedOrder>& records);
    // The password of this login was refused: stops every background exchange until the next
    // login, and tells the user once.
    void StopForLogin();
    QDateTime ServiceNow() const;

    ClientContext& context_;
    QString folder_;
    OrderBook book_;
    std::unique_ptr<OrderNotifier> notifier_;
    QTimer heartbeat_;
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    bool refreshWanted_ = false;
    std::optional<unsigned> stoppedLogin_;  // the login whose password the service refused
};

}  // namespace velmora
