#pragma once

#include <QDateTime>
#include <QStringList>

#include "protocol/Script.h"
#include "recharge/PaidOrder.h"

namespace velmora {

struct ClientContext;

// The question before a recharge order that repeats one placed within the last ten minutes
// (same kind, target, face value and product): true when there is none or the user answers
// "是(&Y)"; "否(&N)", the default, gives false.
bool ConfirmRepeatedOrder(ClientContext& context, const PendingOrder& order);

// The text of that question.
QString RepeatQuestionText(const PendingOrder& order, const QDateTime& earlier);

// One exchange with a service script whose network failure the caller handles itself: a field
// the protocol cannot carry is still reported here, a network failure is not.
ScriptResult CallScriptOwnFailure(ClientContext& context, const QString& script,
                                  const QStringList& fields);

// An order the service took: followed from now on.
void FollowPlacedOrder(ClientContext& context, const PendingOrder& order, const QDateTime& sentAt);

// What became of an order whose answer was lost, once the client has looked it up and told the
// user.
enum class LostOrderEnd {
    Placed,  // the service has it: "订单提交成功，等待充值", balances refreshed, followed
    NotPlaced,  // it never arrived: the user may pay again from the same dialog
    Unknown,    // the lookup failed too: the user is sent to the records, no blind retry
};
LostOrderEnd SettleLostOrder(ClientContext& context, const PendingOrder& order,
                             const QDateTime& sentAt);

}  // namespace velmora
