/*
 * The recharge pages' path into order following: before payment it checks the credit and asks
 * about a repeat of a recent order; once the service has answered, it hands the placed order to
 * the tracker; after a lost answer, it looks the order up in the records and tells the user what
 * came of it. Every step reaches the tracker through `context.panes.orders` and carries on without
 * it when that pane is absent.
 */
#include "recharge/OrderFollowUp.h"

#include "payment/PaymentPasswordDialog.h"
#include "recharge/OrderTracker.h"
#include "recharge/RechargePane.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Clock.h"
#include "shell/Prompter.h"
#include "ui/SkinControl.h"
#include "ui/SkinMessageBox.h"

namespace velmora {

// The arguments fill the placeholders in this order: target, time of the earlier order, face
// value, kind. Only the time of day is shown, which is enough within the ten-minute repeat window.
QString RepeatQuestionText(const PendingOrder& order, const QDateTime& earlier) {
    return QStringLiteral("%1 已于 %2 提交过面值 %3 的%4订单，确定再次充值吗？")
        .arg(order.target, earlier.toString(QStringLiteral("HH:mm:ss")), order.faceValue,
             order.kind);
}

bool ConfirmRepeatedOrder(ClientContext& context, const PendingOrder& order) {
    OrderTracker* tracker = context.panes.orders;
    // Without the tracker pane there is no book to compare with, so the order goes ahead
    // unquestioned.
    if (tracker == nullptr) {
        return true;
    }
    // Looked up in the current account's book, measured from the client's clock now.
    const std::optional<TrackedOrder> earlier = tracker->RecentRepeat(order);
    if (!earlier) {
        return true;
    }
    // "否(&N)" is rightmost and takes the focus and Enter: paying twice needs a deliberate "是".
    return context.prompter.SkinMessage(RepeatQuestionText(order, earlier->submittedAt),
                                        MessageButtons::NoYes, QStringLiteral("重复充值提醒"),
                                        MessageIcon::Question) == MessageResult::Yes;
}

void StartPaidOrder(ClientContext& context, const QString& kind, Money price,
                    SkinControl* payButton) {
    // The credit check comes before the repeat question and the payment dialog; a price equal to
    // the credit is enough.
    if (context.account.AvailableCredit >= price) {
        RechargePane* pane = context.panes.recharge;
        if (pane == nullptr) {
            return;  // only before the main window is built
        }
        PendingOrder order;
        order.kind = kind;
        // The pane supplies the rest of the order before the repeat check, which compares kind,
        // target, face value and product.
        pane->FillOrder(order);
        if (ConfirmRepeatedOrder(context, order)) {
            PaymentPasswordDialog::Open(context, *pane, kind);
        }
        return;
    }
    // The button stays disabled for as long as the message waits for its answer, then comes back;
    // a null button is simply skipped.
    if (payButton != nullptr) {
        payButton->setEnabled(false);
    }
    context.prompter.SkinMessage(QStringLiteral("信用点账户余额不足"), MessageButtons::Ok, {},
                                 MessageIcon::Warning);
    if (payButton != nullptr) {
        payButton->setEnabled(true);
    }
}

void FollowPlacedOrder(ClientContext& context, const PendingOrder& order, const QDateTime& sentAt) {
    // Without the tracker pane the placed order is not followed at all.
    if (OrderTracker* tracker = context.panes.orders) {
        tracker->Placed(order, sentAt);
    }
}

LostOrderEnd SettleLostOrder(ClientContext& context, const PendingOrder& order,
                             const QDateTime& sentAt, bool neverSent) {
    // Nothing reached the service, so there is nothing to look up, and NotPlaced lets the user pay
    // again.
    if (neverSent) {
        context.prompter.SkinMessage(QStringLiteral("网络中断，订单未提交，请重新支付"),
                                     MessageButtons::Ok, {}, MessageIcon::Warning);
        return LostOrderEnd::NotPlaced;
    }
    // The end of the exchange, by the client's clock; together with `sentAt` it bounds the window
    // where the record can lie.
    const QDateTime endedAt = context.clock.Now();
    OrderTracker* tracker = context.panes.orders;
    // A missing tracker counts as Failed, which leads to the general network message below.
    const OrderTracker::LookupResult result = tracker != nullptr
                                                  ? tracker->LookUpLostOrder(order, sentAt, endedAt)
                                                  : OrderTracker::LookupResult::Failed;
    if (result == OrderTracker::LookupResult::Found) {
        context.prompter.SkinMessage(QStringLiteral("订单提交成功，等待充值"), MessageButtons::Ok,
                                     QStringLiteral("成功"), MessageIcon::Information);
        // The pane is read again rather than reusing `tracker`, so the call goes to whatever the
        // context holds after the lookup. The lookup has already added the found order as
        // followed.
        if (OrderTracker* still = context.panes.orders) {
            still->RefreshBalances();
        }
        return LostOrderEnd::Placed;
    }
    // Not found is no proof: the service may hold it under a time the client cannot place, or
    // write it a moment later. It is followed, and a repeat is questioned.
    if (OrderTracker* still = context.panes.orders) {
        // The order enters the book as unanswered and Unconfirmed, so it is polled for and a
        // repeat of it is questioned.
        still->Unconfirmed(order, sentAt, endedAt);
    }
    // NotFound gets the longer message promising follow-up; Failed only says the order could not
    // be confirmed.
    context.prompter.SkinMessage(
        result == OrderTracker::LookupResult::NotFound
            ? UnconfirmedOrderMessage
            : QStringLiteral("网络中断，无法确认订单是否已提交，请在账户记录中查看后再试"),
        MessageButtons::Ok, {}, MessageIcon::Warning);
    return LostOrderEnd::Unknown;
}

}  // namespace velmora
