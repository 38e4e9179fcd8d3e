#pragma once

#include <QStringList>

class QMenu;

namespace velmora {

struct ClientContext;
struct PendingOrder;
class AccountRecordsPane;

// The order of a records row of a recharge (its cells as the list shows them, the title-less
// first column included), with the kind, number and face value an order of it would carry;
// none for any other row.
bool RechargeOrderOfRow(const QStringList& cells, PendingOrder& order, QString& number);

// A records row's order entries: "查看订单" (the pane on that one order number) for a row with a
// 16-character order number, and "再次充值" (the recharge page filled with the row's number and
// face value) for a recharge row.
void AddOrderRowActions(ClientContext& context, QMenu& menu, const QStringList& cells);
// The same two entries on the records list's own row menu.
void AddOrderRowActions(ClientContext& context, AccountRecordsPane& pane);

}  // namespace velmora
