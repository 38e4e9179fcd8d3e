#pragma once

#include <QDateTime>
#include <QStringList>

#include "payment/PaidOrder.h"
#include "protocol/Script.h"

namespace velmora {

class SkinControl;
struct ClientContext;

// The question before a recharge order that repeats one placed within the last ten minutes
// (same kind, target, face value and product): true when there is none or the user answers
// "是(&Y)"; "否(&N)", the default, gives false.
bool ConfirmRepeatedOrder(ClientContext& context, const PendingOrder& order);

// The text of that question.
QString RepeatQuestionText(const PendingOrder& order, const QDateTime& earlier);

// A recharge page's pay button: when the available credit covers the price, opens the payment
// dialog for an order of `kind` (replacing a dialog that is already open); otherwise tells the
// user the credit is short, with the pay button disabled while the message shows.
void StartPaidOrder(ClientContext& context, const QString& kind, Money price,
                    SkinControl* payButton);

// An order the service took: followed from now on.
void FollowPlacedOrder(ClientContext& context, const PendingOrder& order, const QDateTime& sentAt);

// What became of an order whose answer was lost, once the client has looked it up and told the
// user.
enum class LostOrderEnd {
    Placed,  // the service has it: "订单提交成功，等待充值", balances refreshed, followed
    NotPlaced,  // the request surely never left: the user may pay again from the same dialog
    Unknown,    // no record found (yet): followed in case it shows, no blind retry
};
// The order's request left when the client's clock read `sentAt`, and its exchange ended just
// now without an answer; `neverSent`: it is certain that no byte of it left.
LostOrderEnd SettleLostOrder(ClientContext& context, const PendingOrder& order,
                             const QDateTime& sentAt, bool neverSent);

// The words of a lost order that was not found in the records (yet).
inline const QString UnconfirmedOrderMessage = QStringLiteral(
    "网络中断，暂未查到该订单的记录，可能已提交。客户端将继续跟踪该订单，查到后会通知您；"
    "再次支付前请先在账户记录中核对");

}  // namespace velmora
