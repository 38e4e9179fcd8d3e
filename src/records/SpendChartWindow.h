#pragma once

#include <QWidget>

#include <vector>

#include "records/SpendSeries.h"

class QBarSet;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QProgressBar;

namespace velmora {

struct ClientContext;

// "消费统计": the last thirty days of the account, the amounts paid each day for recharges and
// for queries as stacked bars and the sign-in income as a line, read from the record listings.
class SpendChartWindow : public QWidget {
    Q_OBJECT
public:
    SpendChartWindow(ClientContext& context, QWidget* parent);

    // Reads the three listings, one exchange after the other, and shows the month.
    void Load();

    const std::vector<SpendDay>& days() const { return days_; }
    QChartView* chartView() const { return view_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* dayLabel() const { return dayFigures_; }
    QProgressBar* progress() const { return progress_; }
    QBarSet* rechargeBars() const { return recharges_; }
    QBarSet* queryBars() const { return queries_; }
    QLineSeries* signInLine() const { return signIns_; }

    // Tells the figures of day `index` (0 the oldest), as hovering its bar does.
    void ShowDay(int index);

private:
    void ShowMonth();

    ClientContext& context_;
    std::vector<SpendDay> days_;
    QLabel* status_ = nullptr;
    QLabel* dayFigures_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QChartView* view_ = nullptr;
    QBarSet* recharges_ = nullptr;
    QBarSet* queries_ = nullptr;
    QLineSeries* signIns_ = nullptr;
};

}  // namespace velmora
