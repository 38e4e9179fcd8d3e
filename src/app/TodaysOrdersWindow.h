#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "app/OrderEntries.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace velmora {

class OrderTracker;
struct ClientContext;

// "今日订单": today's orders of the account with their status, newest first, as the tray lists
// them, in a window of its own for the desktops that have no tray. The chosen order's entries are
// the tray's ("查看订单", "再次充值", then `more`: a finished order's receipts), as buttons under
// the list and as the row's context menu; Enter or a double click on a row shows the order. The
// list follows the tracker. It belongs to the main window and goes when closed (Escape too).
class TodaysOrdersWindow : public QWidget {
    Q_OBJECT
public:
    TodaysOrdersWindow(ClientContext& context, OrderTracker& tracker,
                       std::vector<OrderEntryActions> more, QWidget* owner);

    QTreeWidget* list() const { return list_; }
    // The chosen order's entries (null when none is chosen), as the buttons and the row's context
    // menu offer them.
    QMenu* entries() const { return entries_; }
    const std::vector<QPushButton*>& buttons() const { return buttons_; }

    // Lists today's orders again, keeping the chosen one.
    void Rebuild();

private:
    void ShowEntries();
    void ActOnRow(QTreeWidgetItem* row);

    ClientContext& context_;
    OrderTracker& tracker_;
    std::vector<OrderEntryActions> more_;
    std::vector<TrackedOrder> orders_;  // as listed
    QLabel* none_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    QPointer<QMenu> entries_;
    std::vector<QPushButton*> buttons_;
};

}  // namespace velmora
