/*
 * Shows the game-card catalogue as a grid of read-only, single-select cells, filled from a text
 * resource. Once the pane is logged in and above the personal level, a double-click on any cell
 * ends in a maintenance message, so no product is ever ordered from here. BuildControls must run
 * before grid_ is used, which OnProductDoubleClicked makes sure of with EnsureBuilt.
 */
#include "recharge/GameCardPane.h"

#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QTableWidget>

#include "shell/AccountState.h"
#include "shell/Prompter.h"
#include "ui/Palette.h"
#include "ui/SkinHost.h"
#include "ui/SkinMessageBox.h"

namespace velmora {

// An unreadable resource gives an empty list, and the grid then stays blank. The names are one per
// line with Windows line ends, so a lone "\n" would stay part of a name.
QStringList GameCardPane::Catalogue() {
    QFile file(QStringLiteral(":/client/recharge/game_products.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

GameCardPane::GameCardPane(ClientContext& context, QWidget* parent, const QRect& geometry)
    : Pane(context, parent, geometry) {}

void GameCardPane::BuildControls() {
    new SkinHost(this, QStringLiteral(":/client/recharge/background.svg"), QSize(886, 477));
    auto* frame = new QFrame(this);
    frame->setGeometry(3, 8, 714, 464);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setStyleSheet(
        QStringLiteral("QFrame { border: 1px solid #dfe6ee; background: white; }"));

    // Rows × Columns = 48 × 4 = 192 cells; every cell exists even when the catalogue is shorter.
    grid_ = new QTableWidget(Rows, Columns, frame);
    grid_->setGeometry(6, 7, 702, 447);
    grid_->setAccessibleName(QStringLiteral("游戏充值"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->hide();
    grid_->setHorizontalHeaderLabels(QStringList(Columns, QString()));
    for (int column = 0; column < Columns; ++column) {
        grid_->setColumnWidth(column, 165);
    }
    grid_->setAlternatingRowColors(true);
    grid_->setStyleSheet(
        QStringLiteral("QTableWidget { border: none; gridline-color: #e6ebf1; font-family: \"%1\";"
                       " font-size: 13px; color: #505050; alternate-background-color: #f7fafd; }"
                       "QTableWidget::item:selected { background: #e3f0ff; color: #0070d6; }")
            .arg(Palette::Face()));

    const QStringList names = Catalogue();
    // Names past the 192nd are not shown. Name i lands at row i / 4 and column i % 4, so the tenth
    // name (i = 9) goes to row 2, column 1.
    for (int i = 0; i < names.size() && i < Rows * Columns; ++i) {
        auto* item = new QTableWidgetItem(names.at(i));
        item->setTextAlignment(Qt::AlignCenter);
        item->setToolTip(names.at(i));  // a long name shows whole under the pointer
        grid_->setItem(i / Columns, i % Columns, item);
    }
    // The lambda drops the cell's row and column; OnProductDoubleClicked reads the grid's current
    // cell instead.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { OnProductDoubleClicked(); });
}

void GameCardPane::OnProductDoubleClicked() {
    const AccountState& account = context().account;
    // A user who is not logged in gets no message at all.
    if (!account.LoggedIn) {
        return;
    }
    if (account.LevelName == Level::Personal) {
        context().prompter.SkinMessage(QStringLiteral("当前级别不能使用该功能"), MessageButtons::Ok,
                                       {}, MessageIcon::Information);
        return;
    }
    // Builds the controls if this runs before the pane was ever shown, so that grid_ can be read
    // below.
    EnsureBuilt();
    // Any current cell, or even just a current row or column, is enough to show the maintenance
    // message; the product in it is never looked at.
    if (grid_->currentRow() >= 0 || grid_->currentColumn() >= 0) {
        context().prompter.SystemMessage(QStringLiteral("游戏充值渠道维护,请稍后再试"),
                                         QStringLiteral("维护"), SystemIcon::Information);
    }
}

}  // namespace velmora
