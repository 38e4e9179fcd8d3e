/*
 * Adds the two order entries of a records row, viewing the order and repeating a recharge. They go
 * either onto a plain menu built for one row, or onto the records pane as row actions registered
 * once. Both forms read the row the same way: cell 1 is the order number, and RechargeOrderOfRow
 * turns a recharge row into a PendingOrder. The menu form decides from the cells when the menu is
 * built. The pane form tests each row through its third callable and rebuilds the order when the
 * action runs.
 */
#include "records/OrderRowActions.h"

#include <QMenu>

#include "payment/PaidOrder.h"
#include "records/AccountRecordsPane.h"
#include "shell/ClientContext.h"

namespace velmora {
namespace {

// Cells of a recharge row: 1 the order number, 2 the kind word, 3 the number, 4 the face value.
constexpr int kNumberCell = 1;
constexpr int kKindCell = 2;
constexpr int kTargetCell = 3;
constexpr int kFaceValueCell = 4;

}  // namespace

bool RechargeOrderOfRow(const QStringList& cells, PendingOrder& order, QString& number) {
    // At least five cells are needed, so that cell 4 (the face value) exists.
    if (cells.size() <= kFaceValueCell) {
        return false;
    }
    const QString kind = OrderKindOfRecord(cells.at(kKindCell));
    // An empty kind from OrderKindOfRecord marks a row that is not a recharge; a blank number cell
    // also rejects the row.
    if (kind.isEmpty() || cells.at(kTargetCell).trimmed().isEmpty()) {
        return false;
    }
    // Reset first, so that no field of an earlier order survives in the caller's object.
    order = PendingOrder();
    order.kind = kind;
    order.target = cells.at(kTargetCell).trimmed();
    order.faceValue = cells.at(kFaceValueCell).trimmed();
    // Only the exact kind word 宽带充值 sets extra; other recharge kinds leave it empty.
    if (cells.at(kKindCell) == QStringLiteral("宽带充值")) {
        order.extra = QStringLiteral("宽带");
    }
    number = cells.at(kNumberCell).trimmed();
    return true;
}

void AddOrderRowActions(ClientContext& context, QMenu& menu, const QStringList& cells) {
    const QString number = cells.value(kNumberCell).trimmed();
    // Only a 16-character trimmed number gets 查看订单; shorter or longer numbers get no entry.
    if (number.size() == 16) {
        // The menu is the action's context object, so the connection goes away with it; context is
        // held by reference and must outlive the menu, while number is copied in.
        menu.addAction(QStringLiteral("查看订单"), &menu, [&context, number] {
            // The pane pointer is checked when the entry is chosen, so a pane that is not there at
            // that moment means nothing happens.
            if (AccountRecordsPane* records = context.panes.accountRecords) {
                records->ShowOrder(number);
            }
        });
    }
    PendingOrder order;
    QString rowNumber;
    if (RechargeOrderOfRow(cells, order, rowNumber)) {
        menu.addAction(QStringLiteral("再次充值"), &menu, [&context, order] {
            // repeatOrder is looked up when the entry is chosen, not when the menu is built; if it
            // is empty at that moment, nothing happens.
            if (const auto& repeat = context.panes.requests.repeatOrder) {
                repeat(order);
            }
        });
    }
}

void AddOrderRowActions(ClientContext& context, AccountRecordsPane& pane) {
    pane.AddRowAction(
        QStringLiteral("查看订单"),
        [&pane](const RecordRow& row) { pane.ShowOrder(row.cells.value(kNumberCell).trimmed()); },
        [](const RecordRow& row) { return row.cells.value(kNumberCell).trimmed().size() == 16; });
    pane.AddRowAction(
        QStringLiteral("再次充值"),
        [&context](const RecordRow& row) {
            PendingOrder order;
            QString number;
            const auto& repeat = context.panes.requests.repeatOrder;
            // The row is read again when the entry runs. The order is sent only when repeatOrder
            // is set and the row still parses as a recharge.
            if (repeat && RechargeOrderOfRow(row.cells, order, number)) {
                repeat(order);
            }
        },
        [](const RecordRow& row) {
            // Same test as the menu form; the order and number filled here are discarded.
            PendingOrder order;
            QString number;
            return RechargeOrderOfRow(row.cells, order, number);
        });
}

}  // namespace velmora
