/*
 * Follows the account's recharge orders after payment. A heartbeat timer calls Tick, which loads
 * the logged-in account's book, gives up overdue orders and, while the user is idle, starts on a
 * worker thread either a balance refresh or a single records listing covering every followed
 * order. The answer comes back to the user-interface thread, where ApplyPoll matches records to
 * orders, ends finished ones as Succeeded or Refunded, notifies the user and asks for a refresh.
 * Each background result is checked against the user and login count it was started for, and a
 * refused login stops following until that count changes. LookUpLostOrder and RefreshBalances
 * instead run blocking exchanges, used right after a payment.
 */
#include "recharge/OrderTracker.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <functional>

#include "protocol/Script.h"
#include "protocol/Transport.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Clock.h"
#include "shell/Prompter.h"
#include "shell/Session.h"
#include "ui/InputHold.h"

namespace velmora {
namespace {

const QString kRecordScript = QStringLiteral("chaxun.php");
const QString kRechargeRecords = QStringLiteral("缴费充值记录");
const QString kChosenDays = QStringLiteral("自定义日期");
const char* const kLoginRefused = "登录失败";

// The request of a listing of the recharge records of the service's days `days`. The days are
// the service's own, never "今天" by the client's clock: near midnight, or with a clock or zone
// that differs, the client's today is not the service's.
QStringList ListingFields(const AccountState& account, const DaySpan& days) {
    // The first day from 00:00:00 to the last day at 23:59:59; a one-day span gives both bounds on
    // the same date.
    const QString format = QStringLiteral("yyyy-MM-dd");
    return {account.UserName,
            account.LoginPassword,
            kRechargeRecords,
            kChosenDays,
            days.first.toString(format) + QStringLiteral(" 00:00:00"),
            days.last.toString(format) + QStringLiteral(" 23:59:59"),
            QString()};
}

// The first poll falls one first pause after the request left; the window, stage and number are
// set later by Add.
TrackedOrder FromPending(const PendingOrder& order, const QDateTime& sentAt) {
    TrackedOrder tracked;
    tracked.kind = order.kind;
    tracked.target = order.target;
    tracked.faceValue = order.faceValue;
    tracked.price = order.price;
    tracked.option = order.option;
    tracked.extra = order.extra;
    tracked.submittedAt = sentAt;
    tracked.nextPollAt = sentAt.addSecs(PauseBeforePoll(0));
    return tracked;
}

// The number a notice about `order` carries, so that it may offer the order: only one the records
// can be asked for.
QString NoticeNumber(const TrackedOrder& order) {
    return order.numberKnown() ? order.number : QString();
}

const QString kStopTitle = QStringLiteral("已停止跟踪订单");
const QString kStopText = QStringLiteral("登录信息已失效，已停止跟踪订单，请重新登录");

}  // namespace

// An empty folder means the default one. The default notifier has no `showOrder`, so its notices
// offer no order until setNotifier replaces it. The heartbeat does not run until StartFollowing.
OrderTracker::OrderTracker(ClientContext& context, QObject* parent, QString folder)
    : QObject(parent),
      context_(context),
      folder_(folder.isEmpty() ? OrderBook::DefaultFolder() : std::move(folder)),
      notifier_(std::make_unique<DesktopNotifier>()) {
    connect(&heartbeat_, &QTimer::timeout, this, &OrderTracker::Tick);
}

OrderTracker::~OrderTracker() {
    // The worker's exchange is asked to stop and the thread is joined, so it never runs on after
    // `this`, which it captures.
    if (worker_.joinable()) {
        *cancel_ = true;
        worker_.join();
    }
}

void OrderTracker::setNotifier(std::unique_ptr<OrderNotifier> notifier) {
    notifier_ = std::move(notifier);
}

void OrderTracker::StartFollowing(int heartbeatMs) {
    heartbeat_.start(heartbeatMs);
}

void OrderTracker::TakeUpAccount() {
    const AccountState& account = context_.account;
    const QString user = account.LoggedIn ? account.UserName : QString();
    // Only a change of user reloads the book; logging out gives an empty book whose user name is
    // empty.
    if (user == book_.userName()) {
        return;
    }
    book_ = user.isEmpty() ? OrderBook() : OrderBook(folder_, user);
    // The service's zone, once learned, holds for every account.
    ServiceClock& clock = context_.serviceClock;
    // The book's saved zone seeds the clock only when the clock has none; otherwise the clock's
    // zone goes into the book and is written at the book's next save.
    if (!clock.zoneOffset()) {
        clock.setZoneOffset(book_.serviceZone());
    } else if (!user.isEmpty()) {
        book_.setServiceZone(clock.zoneOffset());
    }
    // Orders followed before the client ended are followed on, the first time at once.
    const QDateTime now = context_.clock.Now();
    // Finished orders get this too; StartPoll looks only at followed ones.
    for (TrackedOrder& order : book_.orders()) {
        order.nextPollAt = now;
    }
    emit changed();
}

OrderBook& OrderTracker::book() {
    // Every access goes through TakeUpAccount, so an account switch is noticed before the book is
    // used.
    TakeUpAccount();
    return book_;
}

std::optional<TrackedOrder> OrderTracker::RecentRepeat(const PendingOrder& order) {
    return book().RecentRepeat(order, context_.clock.Now());
}

void OrderTracker::Add(const PendingOrder& order, const QDateTime& sentAt, const QDateTime& endedAt,
                       bool answered, TrackedOrder::Stage stage, const QString& number) {
    TrackedOrder tracked = FromPending(order, sentAt);
    tracked.record = WindowOfExchange(context_.serviceClock, sentAt, endedAt, answered);
    tracked.answered = answered;
    tracked.stage = stage;
    tracked.number = number;
    // The book's Add saves the book and drops orders that finished long ago.
    book().Add(tracked, context_.clock.Now());
}

void OrderTracker::Placed(const PendingOrder& order, const QDateTime& sentAt,
                          const QString& number) {
    // For an answered order, the exchange ended just now, when the answer arrived.
    Add(order, sentAt, context_.clock.Now(), true, TrackedOrder::Stage::Following, number);
    emit changed();
}

void OrderTracker::Unconfirmed(const PendingOrder& order, const QDateTime& sentAt,
                               const QDateTime& endedAt) {
    Add(order, sentAt, endedAt, false, TrackedOrder::Stage::Unconfirmed);
    emit changed();
}

OrderTracker::LookupResult OrderTracker::LookUpLostOrder(const PendingOrder& order,
                                                         const QDateTime& sentAt,
                                                         const QDateTime& endedAt) {
    const ServiceClock& clock = context_.serviceClock;
    const RecordWindow window = WindowOfExchange(clock, sentAt, endedAt, false);
    const QStringList fields = ListingFields(
        context_.account, DaysHolding(window.from, std::max(window.to, ServiceNow()), clock));
    QPointer<OrderTracker> self(this);
    const ScriptResult result = CallScriptQuietly(context_, kRecordScript, fields);
    // The tracker may be gone once the exchange returns; `self` is checked before any member is
    // touched.
    if (!self || !result.answered()) {
        return LookupResult::Failed;
    }
    // The service's word for an empty listing; any answer that neither says this nor contains
    // "查找完成" counts as a failure.
    if (result.answer.is("没有找到记录")) {
        return LookupResult::NotFound;
    }
    if (!result.answer.contains("查找完成")) {
        return LookupResult::Failed;
    }
    const std::vector<RecordedOrder> records = ReadRecordedOrders(result.answer);
    // The orders already followed take their own records first: none of them is this one.
    ClaimRecords(records);
    const std::optional<RecordedOrder> found =
        FindPlacedOrder(records, order, window, book(), context_.serviceClock);
    if (!found) {
        return LookupResult::NotFound;
    }
    // Found with its number, so it is followed as an ordinary order, unanswered, with its window
    // as computed above.
    Add(order, sentAt, endedAt, false, TrackedOrder::Stage::Following, found->number);
    emit changed();
    return LookupResult::Found;
}

void OrderTracker::ClaimRecords(const std::vector<RecordedOrder>& records) {
    // Only an Unconfirmed order that gets its record triggers a notice; Following orders take
    // their numbers silently.
    for (TrackedOrder* order : book_.ClaimRecords(records, context_.serviceClock)) {
        if (order->stage == TrackedOrder::Stage::Unconfirmed) {
            // The user was told it could not be confirmed: now it can.
            order->stage = TrackedOrder::Stage::Following;
            notifier_->Notify(QStringLiteral("订单已提交"),
                              OrderSummaryLine(*order) +
                                  QStringLiteral("\n网络中断时提交的订单已在账户记录中找到，"
                                                 "正在充值，请勿重复支付"),
                              NoticeNumber(*order));
        }
    }
}

QDateTime OrderTracker::ServiceNow() const {
    return context_.serviceClock.ServiceMoment(context_.clock.Now());
}

bool OrderTracker::stoppedForLogin() const {
    // Following resumes once `context_.logins` differs from the value stored at the stop; nothing
    // else needs resetting.
    return stoppedLogin_ && *stoppedLogin_ == context_.logins;
}

void OrderTracker::StopForLogin() {
    // Repeated refusals within one login give a single notice.
    if (stoppedForLogin()) {
        return;
    }
    stoppedLogin_ = context_.logins;
    refreshWanted_ = false;
    notifier_->Notify(kStopTitle, kStopText, {});
    emit changed();
}

bool OrderTracker::Idle() const {
    // Background exchanges wait while the user's own exchange holds input or any modal dialog or
    // popup is open.
    return !InputHold::IsHeld() && QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr;
}

void OrderTracker::Tick() {
    TakeUpAccount();
    if (book_.userName().isEmpty() || stoppedForLogin()) {
        return;
    }
    const QDateTime now = context_.clock.Now();
    // Deadlines are checked before the idle test, so orders are given up even while a dialog is
    // open.
    GiveUpOverdue(now);
    if (!Idle()) {
        return;
    }
    // A wanted refresh goes before a poll, and a new exchange starts only when none is running.
    if (refreshWanted_ && !pollRunning()) {
        StartRefresh();
        return;
    }
    if (!pollRunning()) {
        StartPoll(now);
    }
}

void OrderTracker::GiveUpOverdue(const QDateTime& now) {
    bool gaveUp = false;
    for (TrackedOrder& order : book_.orders()) {
        // Measured from `submittedAt` on the client's clock: an order placed at 12:00:00 is given
        // up at the first tick at or after 12:30:00.
        if (!order.following() || order.submittedAt.secsTo(now) < FollowTiming::GiveUpSeconds) {
            continue;
        }
        gaveUp = true;
        // An unconfirmed order ends as NotFound with its own message; a numbered or answered one
        // that is still pending ends as GivenUp.
        if (order.stage == TrackedOrder::Stage::Unconfirmed) {
            order.stage = TrackedOrder::Stage::NotFound;
            notifier_->Notify(QStringLiteral("未找到订单记录"),
                              OrderSummaryLine(order) +
                                  QStringLiteral("\n网络中断时提交的订单未在账户记录中出现，"
                                                 "可能未提交成功，请在“账户记录”中核对后再充值"),
                              NoticeNumber(order));
            continue;
        }
        order.stage = TrackedOrder::Stage::GivenUp;
        notifier_->Notify(
            QStringLiteral("订单仍在充值中"),
            OrderSummaryLine(order) + QStringLiteral("\n请稍后在“账户记录”中查看（缴费充值记录"
                                                     "或指定订单号）"),
            NoticeNumber(order));
    }
    if (gaveUp) {
        // Saved only when some order changed.
        book_.Save();
        emit changed();
    }
}

void OrderTracker::StartPoll(const QDateTime& now) {
    // One listing asks for every followed order: the service's days from the earliest window to
    // now.
    bool anyDue = false;
    // Both ends start at the service's present, so the listing always reaches today's service day,
    // even when every window is older.
    QDateTime from = ServiceNow();
    QDateTime to = from;
    for (const TrackedOrder& order : book_.orders()) {
        if (!order.following()) {
            continue;
        }
        anyDue = anyDue || order.nextPollAt <= now;
        from = std::min(from, order.record.from);
        to = std::max(to, order.record.to);
    }
    // The listing serves every followed order, but it is sent only when at least one of them is
    // due.
    if (!anyDue) {
        return;
    }
    const QStringList fields =
        ListingFields(context_.account, DaysHolding(from, to, context_.serviceClock));
    for (TrackedOrder& order : book_.orders()) {
        // The schedule moves forward when the poll starts, not when it is answered, so a lost
        // answer does not make the next tick ask again at once.
        if (order.following() && order.nextPollAt <= now) {
            ++order.polls;
            order.nextPollAt = now.addSecs(PauseBeforePoll(order.polls));
        }
    }
    const QString user = book_.userName();
    const unsigned login = context_.logins;
    // The user and login count go with the request, so ApplyPoll can drop an answer meant for
    // another account or login.
    StartBackground(kRecordScript, fields, [this, user, login](const ScriptResult& result) {
        ApplyPoll(user, login, result);
    });
}

void OrderTracker::StartBackground(const QString& script, const QStringList& fields,
                                   std::function<void(const ScriptResult&)> apply) {
    // A fresh flag for each exchange; the destructor sets the one belonging to the thread it
    // joins.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    Transport& transport = context_.transport;
    // Copied so the thread never reads `context_` for it.
    const std::string base = context_.endpoints.PrimaryServerUrl;
    // Off the user-interface thread the client's transport calls straight through: no input is
    // held, and the user's own exchange is never queued behind this one.
    worker_ = std::thread([this, &transport, cancel = cancel_, base, name = script.toStdString(),
                           utf8 = Utf8Fields(fields), apply = std::move(apply)]() mutable {
        // The thread holds its own share of the flag, so the flag lives as long as the exchange
        // that reads it.
        CancellableTransport cancellable(transport, cancel.get());
        ScriptResult result = CallServerScript(cancellable, base, name, utf8);
        // The copies of the fields (a password among them) go as soon as they have been sent.
        for (std::string& field : utf8) {
            std::fill(field.begin(), field.end(), '\0');
        }
        // The result is passed back to the user-interface thread through a queued call on `this`.
        QMetaObject::invokeMethod(
            this,
            [this, apply = std::move(apply), result = std::move(result)] {
                if (worker_.joinable()) {
                    // Joining first leaves `worker_` not joinable before `apply` runs, so the next
                    // StartBackground can assign a new thread to it.
                    worker_.join();
                }
                if (result.serviceTime) {
                    // Each answer carrying the service's time lets the service clock learn its
                    // offset from the client's clock.
                    context_.serviceClock.Observe(*result.serviceTime, context_.clock.Now());
                }
                apply(result);
            },
            Qt::QueuedConnection);
    });
}

void OrderTracker::ApplyPoll(const QString& user, unsigned login, const ScriptResult& result) {
    // The account or its login may have changed while the answer was on its way: it belongs to
    // the old one.
    if (!result.answered() || user != book_.userName() || login != context_.logins ||
        stoppedForLogin()) {
        return;
    }
    // A refused login stops following for the whole login, not just this poll.
    if (result.answer.is(kLoginRefused)) {
        // The password was changed elsewhere: asking on would only count as guesses against it.
        StopForLogin();
        return;
    }
    // An answer that is not a listing yields no records, so no order changes, but the poll counts
    // are still saved below.
    const std::vector<RecordedOrder> records = ReadRecordedOrders(result.answer);
    ClaimRecords(records);
    bool finished = false;
    for (TrackedOrder& order : book_.orders()) {
        // Orders without a number wait until ClaimRecords gives them one.
        if (!order.following() || order.number.isEmpty()) {
            continue;
        }
        const auto record =
            std::find_if(records.begin(), records.end(),
                         [&](const RecordedOrder& r) { return r.number == order.number; });
        if (record == records.end()) {
            continue;
        }
        // The status is stored even while the order is pending, so the service's own word can be
        // shown.
        order.status = record->status;
        switch (OutcomeOfStatus(record->status)) {
            case RecordOutcome::Pending:
                // `continue` here skips to the next order, so a pending order does not set
                // `finished`.
                continue;
            case RecordOutcome::Succeeded:
                order.stage = TrackedOrder::Stage::Succeeded;
                notifier_->Notify(QStringLiteral("充值成功"), OrderSummaryLine(order),
                                  NoticeNumber(order));
                break;
            case RecordOutcome::Refunded:
                order.stage = TrackedOrder::Stage::Refunded;
                notifier_->Notify(QStringLiteral("充值失败，已退款"), OrderSummaryLine(order),
                                  NoticeNumber(order));
                break;
        }
        finished = true;
    }
    if (finished) {
        // A finished order changes the balances, so a refresh is done at the next idle tick.
        refreshWanted_ = true;
    }
    // Saved after every accepted answer, since statuses, numbers and poll counts may have changed.
    book_.Save();
    emit changed();
}

// Blocking variant, used right after a lost order was found.
void OrderTracker::RefreshBalances() {
    refreshWanted_ = false;
    AccountState& account = context_.account;
    if (!account.LoggedIn) {
        return;
    }
    const QString user = account.UserName;
    QPointer<OrderTracker> self(this);
    const ScriptResult result = CallScriptQuietly(context_, QStringLiteral("shuaxin.php"),
                                                  {account.UserName, account.LoginPassword});
    // Nobody asked for this refresh: a failure is not worth a message, the next one will do.
    if (!self || !result.answered() || !account.LoggedIn || account.UserName != user) {
        return;
    }
    LoadRefresh(result);
}

void OrderTracker::StartRefresh() {
    refreshWanted_ = false;
    const AccountState& account = context_.account;
    if (!account.LoggedIn || account.UserName != book_.userName()) {
        return;
    }
    const QString user = account.UserName;
    const unsigned login = context_.logins;
    // A count of input holds begun so far, compared when the answer arrives.
    const unsigned long long holdsBefore = InputHold::Begun();
    StartBackground(QStringLiteral("shuaxin.php"), {account.UserName, account.LoginPassword},
                    [this, user, login, holdsBefore](const ScriptResult& result) {
                        ApplyRefresh(user, login, holdsBefore, result);
                    });
}

void OrderTracker::ApplyRefresh(const QString& user, unsigned login, unsigned long long holdsBefore,
                                const ScriptResult& result) {
    const AccountState& account = context_.account;
    if (!account.LoggedIn || account.UserName != user || login != context_.logins ||
        stoppedForLogin()) {
        return;
    }
    // The count also changes for a hold that has already ended, so any exchange of the user's in
    // between discards this answer.
    if (InputHold::Begun() != holdsBefore || InputHold::IsHeld()) {
        // The user's exchange that began meanwhile may have brought newer balances: this answer
        // must not be written over them. Asked again at the next idle moment.
        refreshWanted_ = true;
        return;
    }
    // A failed refresh is dropped; no new refresh is asked for until another order finishes.
    if (!result.answered()) {
        return;
    }
    LoadRefresh(result);
}

void OrderTracker::LoadRefresh(const ScriptResult& result) {
    if (result.answer.is(kLoginRefused)) {
        StopForLogin();
        return;
    }
    // Refused and Incomplete readings leave the account state as it was; only a Loaded reading is
    // applied.
    switch (ReadRefreshAnswer(context_.account, result.answer)) {
        case RefreshReading::Refused:
        case RefreshReading::Incomplete:
            return;
        case RefreshReading::OtherAccount:
            // The service answered for another account: as on the refresh button, the client ends.
            context_.prompter.EndProgram();
            return;
        case RefreshReading::Loaded:
            break;
    }
    ApplyAccountState(context_);
}

std::vector<TrackedOrder> OrderTracker::TodaysOrders() {
    // Today by the client's clock, compared with the date of `submittedAt`, also on the client's
    // clock.
    const QDate today = context_.clock.Now().date();
    std::vector<TrackedOrder> list;
    for (const TrackedOrder& order : book().orders()) {
        if (order.submittedAt.date() == today) {
            list.push_back(order);
        }
    }
    // The book keeps the newest order last; the list puts it first.
    std::reverse(list.begin(), list.end());
    return list;
}

QString OrderTracker::OrderSummaryLine(const TrackedOrder& order) {
    // Kind "话费充值", target T and face value "50" give "话费充值 T 面值50"; once a number is known, " 订单号"
    // and the number follow.
    QString line =
        order.kind + QStringLiteral(" ") + order.target + QStringLiteral(" 面值") + order.faceValue;
    if (!order.number.isEmpty()) {
        line += QStringLiteral(" 订单号") + order.number;
    }
    return line;
}

}  // namespace velmora
