/*
 * Shows the tracker's orders of today as rows of a tree and turns the chosen order's entries into
 * a context menu and a row of buttons. The constructor builds the empty-day caption, the list and
 * the button row, then connects current-row changes to ShowEntries and the tracker's changed
 * signal to Rebuild. Rebuild refills the rows from the tracker and restores the chosen row by its
 * key. ShowEntries looks up that key in orders_, builds a fresh menu through AddOrderEntries and
 * mirrors each non-separator action as a button. ActOnRow triggers the menu's first action.
 */
#include "app/TodaysOrdersWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "recharge/OrderTracker.h"
#include "shell/ClientContext.h"
#include "ui/Palette.h"

namespace velmora {
namespace {

// Column indices of the tree; Columns stays last because it is the count given to setColumnCount.
enum Column { Time, Kind, Target, FaceValue, Status, Number, Columns };

// What tells one order from another across a rebuild (a number comes late, so not that).
QString OrderKey(const TrackedOrder& order) {
    // The fields are joined with '|', so two orders equal in all four share one key; ShowEntries
    // then takes the first of them in orders_.
    return order.submittedAt.toString(Qt::ISODateWithMs) + QLatin1Char('|') + order.kind +
           QLatin1Char('|') + order.target + QLatin1Char('|') + order.faceValue;
}

// Each row keeps its key on column 0 under this role, and both Rebuild and ShowEntries read it
// from there.
constexpr int kKeyRole = Qt::UserRole;

}  // namespace

TodaysOrdersWindow::TodaysOrdersWindow(ClientContext& context, OrderTracker& tracker,
                                       std::vector<OrderEntryActions> more, QWidget* owner)
    : QWidget(owner, Qt::Window), context_(context), tracker_(tracker), more_(std::move(more)) {
    setWindowTitle(QStringLiteral("今日订单"));
    // Closing deletes the window, and the menu and the buttons go with it as its children.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 360);
    auto* layout = new QVBoxLayout(this);
    // Shown instead of the list when the day has no orders; Rebuild toggles the two.
    none_ = new QLabel(QStringLiteral("今天没有充值订单"), this);
    none_->setAlignment(Qt::AlignCenter);
    none_->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::Caption.name()));
    list_ = new QTreeWidget(this);
    list_->setColumnCount(Columns);
    list_->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("类型"), QStringLiteral("号码"),
                            QStringLiteral("面值"), QStringLiteral("状态"),
                            QStringLiteral("订单号")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Needed so that customContextMenuRequested is emitted and the handler below can pop up
    // entries_.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setAccessibleName(QStringLiteral("今日订单"));
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    buttonRow_ = new QWidget(this);
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first, so the buttons that ShowEntries adds sit at the right.
    buttons->addStretch();
    layout->addWidget(none_);
    layout->addWidget(list_, 1);
    layout->addWidget(buttonRow_);

    // Any change of the current row, from the user or from setCurrentItem, rebuilds the entries
    // and buttons.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { ShowEntries(); });
    // Enter or a double click.
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* row) { ActOnRow(row); });
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (entries_ && list_->itemAt(at) != nullptr) {
            // The point comes in the viewport's coordinates, so it is mapped from the viewport and
            // not from the list.
            entries_->popup(list_->viewport()->mapToGlobal(at));
        }
    });
    connect(&tracker_, &OrderTracker::changed, this, &TodaysOrdersWindow::Rebuild);
    // Closed from the keyboard as the payment window is.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    // Filled once here so the window opens with the current orders.
    Rebuild();
}

void TodaysOrdersWindow::Rebuild() {
    // Asked first: taking up the account's book tells of a change, which rebuilds at once.
    std::vector<TrackedOrder> orders = tracker_.TodaysOrders();
    const QTreeWidgetItem* current = list_->currentItem();
    // The key is read before clear deletes the items; it stays empty when no row was chosen.
    const QString chosen = current != nullptr ? current->data(0, kKeyRole).toString() : QString();
    // Holds back currentItemChanged during the clear and refill, so ShowEntries never sees rows
    // that are half rebuilt and runs once, at the end.
    const QSignalBlocker quiet(list_);
    list_->clear();
    // orders_ is replaced only after the old rows are gone, so it lists the orders in the same
    // order as the rows.
    orders_ = std::move(orders);
    QTreeWidgetItem* again = nullptr;
    for (const TrackedOrder& order : orders_) {
        auto* row = new QTreeWidgetItem(list_);
        row->setText(Time, order.submittedAt.toString(QStringLiteral("HH:mm")));
        row->setText(Kind, order.kind);
        row->setText(Target, order.target);
        row->setText(FaceValue, order.faceValue);
        row->setText(Status, OrderStatusText(order));
        row->setText(Number, order.number);
        row->setData(0, kKeyRole, OrderKey(order));
        // A real key always contains '|', so an empty chosen key matches no row.
        if (row->data(0, kKeyRole).toString() == chosen) {
            again = row;
        }
    }
    const bool any = list_->topLevelItemCount() > 0;
    none_->setVisible(!any);
    list_->setVisible(any);
    if (any) {
        // With no earlier choice left, the first row becomes current; the signal is still blocked
        // here, so the ShowEntries call below builds its entries.
        list_->setCurrentItem(again != nullptr ? again : list_->topLevelItem(0));
    }
    ShowEntries();
}

void TodaysOrdersWindow::ShowEntries() {
    // The old entries go later: one of them may be what led here (a repeat's exchange lets the
    // tracker's changes in while it waits).
    if (entries_) {
        entries_->deleteLater();
    }
    for (QPushButton* button : buttons_) {
        // Hidden at once so the buttons leave the row right away, even though they are freed only
        // later.
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    // Cleared now even though the old menu lives until deleteLater runs, so nothing below reaches
    // it.
    entries_ = nullptr;
    const QTreeWidgetItem* row = list_->currentItem();
    if (row == nullptr) {
        return;
    }
    const QString key = row->data(0, kKeyRole).toString();
    // The order is found by key rather than by row index.
    for (const TrackedOrder& order : orders_) {
        if (OrderKey(order) != key) {
            continue;
        }
        entries_ = new QMenu(this);
        AddOrderEntries(context_, *entries_, order, more_);
        break;
    }
    if (!entries_) {
        return;
    }
    // The layout is the QHBoxLayout made in the constructor, which is why static_cast is used.
    auto* layout = static_cast<QHBoxLayout*>(buttonRow_->layout());
    for (QAction* action : entries_->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        auto* button = new QPushButton(action->text(), buttonRow_);
        // The enabled state is copied when the button is made; later changes to the action do not
        // reach the button.
        button->setEnabled(action->isEnabled());
        // A click triggers the menu's own action, so the button and the menu entry do the same
        // thing.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        layout->addWidget(button);
        buttons_.push_back(button);
    }
}

void TodaysOrdersWindow::ActOnRow(QTreeWidgetItem* row) {
    if (row != list_->currentItem()) {
        // Making the row current first runs ShowEntries, so entries_ belongs to the activated row
        // before it is used.
        list_->setCurrentItem(row);
    }
    // "查看订单", once the order's number is known.
    if (entries_ && !entries_->actions().isEmpty() && entries_->actions().first()->isEnabled()) {
        entries_->actions().first()->trigger();
    }
}

}  // namespace velmora
