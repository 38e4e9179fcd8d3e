#include "recharge/OrderTracker.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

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
const QString kOrderNumberKind = QStringLiteral("指定订单号");
const QString kToday = QStringLiteral("今天");
// The request of a listing of today's records of `kind` (the number only for "指定订单号").
QStringList ListingFields(const QString& user, const QString& password, const QString& kind,
                          const QDate& today, const QString& number) {
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    return {user,
            password,
            kind,
            kToday,
            day + QStringLiteral(" 00:00:00"),
            day + QStringLiteral(" 23:59:59"),
            number};
}

// Hands every exchange the poll's own cancel flag, so that a poll still out when the client ends
// is abandoned at once instead of being waited for.
class CancellableTransport final : public Transport {
public:
    CancellableTransport(Transport& inner, const CancelFlag* cancel)
        : inner_(inner), cancel_(cancel) {}
    std::string HttpTransport(const HttpRequest& request, std::string* responseHeaders,
                              const CancelFlag*) override {
        return inner_.HttpTransport(request, responseHeaders, cancel_);
    }
    std::string FetchUrl(const std::string& url, const CancelFlag*) override {
        return inner_.FetchUrl(url, cancel_);
    }

private:
    Transport& inner_;
    const CancelFlag* cancel_;
};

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

}  // namespace

OrderTracker::OrderTracker(ClientContext& context, QObject* parent, QString folder)
    : QObject(parent),
      context_(context),
      folder_(folder.isEmpty() ? OrderBook::DefaultFolder() : std::move(folder)),
      notifier_(std::make_unique<DesktopNotifier>()) {
    connect(&heartbeat_, &QTimer::timeout, this, &OrderTracker::Tick);
}

OrderTracker::~OrderTracker() {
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
    if (user == book_.userName()) {
        return;
    }
    book_ = user.isEmpty() ? OrderBook() : OrderBook(folder_, user);
    // Orders followed before the client ended are followed on, the first time at once.
    const QDateTime now = context_.clock.Now();
    for (TrackedOrder& order : book_.orders()) {
        order.nextPollAt = now;
    }
    emit changed();
}

OrderBook& OrderTracker::book() {
    TakeUpAccount();
    return book_;
}

std::optional<TrackedOrder> OrderTracker::RecentRepeat(const PendingOrder& order) {
    return book().RecentRepeat(order, context_.clock.Now());
}

void OrderTracker::Placed(const PendingOrder& order, const QDateTime& sentAt,
                          const QString& number) {
    TrackedOrder tracked = FromPending(order, sentAt);
    tracked.number = number;
    book().Add(tracked, context_.clock.Now());
    emit changed();
}

void OrderTracker::Unconfirmed(const PendingOrder& order, const QDateTime& sentAt) {
    TrackedOrder tracked = FromPending(order, sentAt);
    tracked.stage = TrackedOrder::Stage::Unconfirmed;
    book().Add(tracked, context_.clock.Now());
    emit changed();
}

OrderTracker::LookupResult OrderTracker::LookUpLostOrder(const PendingOrder& order,
                                                         const QDateTime& sentAt) {
    const AccountState& account = context_.account;
    const QStringList fields = ListingFields(account.UserName, account.LoginPassword,
                                             kRechargeRecords, context_.clock.Now().date(), {});
    QPointer<OrderTracker> self(this);
    const ScriptResult result = CallScriptQuietly(context_, kRecordScript, fields);
    if (!self || !result.answered()) {
        return LookupResult::Failed;
    }
    if (result.answer.is("没有找到记录")) {
        return LookupResult::NotFound;
    }
    if (!result.answer.contains("查找完成")) {
        return LookupResult::Failed;
    }
    const std::optional<RecordedOrder> found =
        FindPlacedOrder(ReadRecordedOrders(result.answer), order, sentAt, book());
    if (!found) {
        return LookupResult::NotFound;
    }
    Placed(order, sentAt, found->number);
    return LookupResult::Found;
}

bool OrderTracker::Idle() const {
    return !InputHold::IsHeld() && QApplication::activeModalWidget() == nullptr &&
           QApplication::activePopupWidget() == nullptr;
}

void OrderTracker::Tick() {
    TakeUpAccount();
    if (book_.userName().isEmpty()) {
        return;
    }
    const QDateTime now = context_.clock.Now();
    GiveUpOverdue(now);
    if (!Idle()) {
        return;
    }
    if (refreshWanted_ && !pollRunning()) {
        RefreshBalances();
        return;
    }
    if (!pollRunning()) {
        StartPoll(now);
    }
}

void OrderTracker::GiveUpOverdue(const QDateTime& now) {
    bool gaveUp = false;
    for (TrackedOrder& order : book_.orders()) {
        if (order.following() && order.submittedAt.secsTo(now) >= FollowTiming::GiveUpSeconds) {
            order.stage = TrackedOrder::Stage::GivenUp;
            gaveUp = true;
            notifier_->Notify(
                QStringLiteral("订单仍在充值中"),
                OrderSummaryLine(order) + QStringLiteral("\n请稍后在“账户记录”中查看（缴费充值记录"
                                                         "或指定订单号）"));
        }
    }
    if (gaveUp) {
        book_.Save();
        emit changed();
    }
}

void OrderTracker::StartPoll(const QDateTime& now) {
    // One request asks for every due order: today's listing while any of them was placed today,
    // else the order's own number (an order placed before midnight is no longer in "今天").
    bool anyDue = false;
    bool dueToday = false;
    QString numberAsked;
    for (const TrackedOrder& order : book_.orders()) {
        if (!order.following() || order.nextPollAt > now) {
            continue;
        }
        anyDue = true;
        if (order.submittedAt.date() == now.date() || order.number.isEmpty()) {
            dueToday = true;
        } else if (numberAsked.isEmpty()) {
            numberAsked = order.number;
        }
    }
    if (!anyDue) {
        return;
    }
    const AccountState& account = context_.account;
    const QStringList fields = dueToday ? ListingFields(account.UserName, account.LoginPassword,
                                                        kRechargeRecords, now.date(), {})
                                        : ListingFields(account.UserName, account.LoginPassword,
                                                        kOrderNumberKind, now.date(), numberAsked);
    for (TrackedOrder& order : book_.orders()) {
        if (order.following() && order.nextPollAt <= now) {
            ++order.polls;
            order.nextPollAt = now.addSecs(PauseBeforePoll(order.polls));
        }
    }
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    const QString user = book_.userName();
    Transport& transport = context_.transport;
    const std::string base = context_.endpoints.PrimaryServerUrl;
    std::vector<std::string> utf8 = Utf8Fields(fields);
    // Off the user-interface thread the client's transport calls straight through: no input is
    // held, and the user's own exchange is never queued behind this one.
    worker_ = std::thread([this, &transport, cancel = cancel_, base, utf8 = std::move(utf8), user] {
        CancellableTransport cancellable(transport, cancel.get());
        const ScriptResult result =
            CallServerScript(cancellable, base, kRecordScript.toStdString(), utf8);
        QMetaObject::invokeMethod(
            this,
            [this, user, answer = result.answer, answered = result.answered()] {
                ApplyPoll(user, answer, answered);
            },
            Qt::QueuedConnection);
    });
}

void OrderTracker::ApplyPoll(const QString& user, const ServerResponse& answer, bool answered) {
    if (worker_.joinable()) {
        worker_.join();
    }
    // The account may have changed while the answer was on its way: it belongs to the old one.
    if (!answered || user != book_.userName()) {
        return;
    }
    const std::vector<RecordedOrder> records = ReadRecordedOrders(answer);
    book_.ClaimRecords(records);
    bool finished = false;
    for (TrackedOrder& order : book_.orders()) {
        if (!order.following() || order.number.isEmpty()) {
            continue;
        }
        const auto record =
            std::find_if(records.begin(), records.end(),
                         [&](const RecordedOrder& r) { return r.number == order.number; });
        if (record == records.end()) {
            continue;
        }
        order.status = record->status;
        switch (OutcomeOfStatus(record->status)) {
            case RecordOutcome::Pending:
                continue;
            case RecordOutcome::Succeeded:
                order.stage = TrackedOrder::Stage::Succeeded;
                notifier_->Notify(QStringLiteral("充值成功"), OrderSummaryLine(order));
                break;
            case RecordOutcome::Refunded:
                order.stage = TrackedOrder::Stage::Refunded;
                notifier_->Notify(QStringLiteral("充值失败，已退款"), OrderSummaryLine(order));
                break;
        }
        finished = true;
    }
    if (finished) {
        refreshWanted_ = true;
    }
    book_.Save();
    emit changed();
}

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
    switch (ReadRefreshAnswer(account, result.answer)) {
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
    const QDate today = context_.clock.Now().date();
    std::vector<TrackedOrder> list;
    for (const TrackedOrder& order : book().orders()) {
        if (order.submittedAt.date() == today && order.stage != TrackedOrder::Stage::Unconfirmed) {
            list.push_back(order);
        }
    }
    std::reverse(list.begin(), list.end());
    return list;
}

QString OrderTracker::OrderSummaryLine(const TrackedOrder& order) {
    QString line =
        order.kind + QStringLiteral(" ") + order.target + QStringLiteral(" 面值") + order.faceValue;
    if (!order.number.isEmpty()) {
        line += QStringLiteral(" 订单号") + order.number;
    }
    return line;
}

}  // namespace velmora
