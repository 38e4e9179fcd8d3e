#pragma once

#include <QStringList>

#include "shell/Pane.h"

class QTableWidget;

namespace velmora {

// The catalogue of game cards, game points and memberships, four to a row, over the recharge
// pane's page area while "游戏充值" is chosen. Nothing can be ordered from it: a double-click
// tells the user the channel is under maintenance (or that the level may not use it).
class GameCardPane : public Pane {
    Q_OBJECT
public:
    static constexpr int Rows = 48;
    static constexpr int Columns = 4;

    GameCardPane(ClientContext& context, QWidget* parent, const QRect& geometry);

    // The product names in catalogue order, as stored in the program.
    static QStringList Catalogue();

    // What a double-click on the grid does.
    void OnProductDoubleClicked();

    QTableWidget* grid() const { return Built(grid_); }

protected:
    void BuildControls() override;

private:
    QTableWidget* grid_ = nullptr;
};

}  // namespace velmora
