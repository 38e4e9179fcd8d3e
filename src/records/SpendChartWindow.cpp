/*
 * Shows the account's last MonthDays days as a chart of daily recharge and query spending (stacked
 * bars) and sign-in income (a line). Load asks for three record listings in turn through one
 * ScriptOperation, stops at the first failure or logout, and passes the parsed rows to
 * MonthSeries, whose per-day result is kept in days_. ShowMonth builds a fresh chart from days_
 * and swaps it into the view; hovering a bar or line point calls ShowDay, which reads days_ by
 * index. The bar sets and line are replaced on each ShowMonth, so their accessors point to the
 * current chart only.
 */
#include "records/SpendChartWindow.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

#include "protocol/Response.h"
#include "shell/AccountState.h"
#include "shell/ClientContext.h"
#include "shell/Clock.h"
#include "shell/ScriptOperation.h"
#include "ui/Palette.h"

namespace velmora {
namespace {

// The order matters: Load passes the three listings to MonthSeries in this order, and the progress
// bar counts up to this many.
const QString kKinds[] = {QStringLiteral("缴费充值记录"), QStringLiteral("综合查询记录"),
                          QStringLiteral("签到收入记录")};

// Where an amount stands on the chart's yuan axis: a position to draw, never summed or compared.
qreal ChartYuan(Money amount) {
    // Fen to yuan as a floating value, e.g. 1234 fen → 12.34.
    return static_cast<qreal>(amount.fen()) / 100;
}

}  // namespace

SpendChartWindow::SpendChartWindow(ClientContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), context_(context) {
    setWindowTitle(QStringLiteral("消费统计"));
    // The window deletes itself when closed, together with its child widgets.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(820, 520);
    auto* layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, static_cast<int>(std::size(kKinds)));
    progress_->setFormat(QStringLiteral("%v / %m"));
    progress_->hide();
    dayFigures_ = new QLabel(this);
    dayFigures_->setText(QStringLiteral("将鼠标移到柱上查看当天的数字"));
    dayFigures_->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::Caption.name()));
    view_ = new QChartView(this);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->hide();
    layout->addWidget(status_);
    layout->addWidget(progress_);
    layout->addWidget(view_, 1);
    layout->addWidget(dayFigures_);
    dayFigures_->hide();
}

void SpendChartWindow::Load() {
    AccountState& account = context_.account;
    // Not logged in: nothing is asked and the window is left as it was.
    if (!account.LoggedIn) {
        return;
    }
    ScriptOperation op(context_, this, {});
    const QDate today = context_.clock.Now().date();
    // From `first` to `today` inclusive is MonthDays days.
    const QDate first = today.addDays(-(MonthDays - 1));
    view_->hide();
    dayFigures_->hide();
    status_->setText(QStringLiteral("正在读取最近三十天的记录…"));
    progress_->setValue(0);
    progress_->show();
    std::vector<std::vector<RecordRow>> rows;
    for (const QString& kind : kKinds) {
        // One listing at a time: each waits for its answer before the next is asked. Between
        // them the user may have logged out: nothing more is asked then.
        if (!account.LoggedIn) {
            progress_->hide();
            status_->setText(QStringLiteral("已退出登录"));
            return;
        }
        const std::optional<ServerResponse> answer = op.call(
            QStringLiteral("chaxun.php"), {account.UserName, account.LoginPassword, kind, MonthSpan,
                                           SpanStartText(first), SpanEndText(today), QString()});
        // The operation reports the pane gone: return at once, touching no widget.
        if (op.paneGone()) {
            return;
        }
        if (!answer) {
            progress_->hide();
            status_->setText(QStringLiteral("未能读取记录，请稍后重试"));
            return;
        }
        // An empty listing counts as a day-less kind and the reading goes on; any answer without
        // "查找完成" ends it and shows the answer's own text.
        if (answer->is("没有找到记录")) {
            rows.emplace_back();
        } else if (!answer->contains("查找完成")) {
            progress_->hide();
            status_->setText(QString::fromStdString(answer->text()));
            return;
        } else {
            rows.push_back(ReadRecordListing(QString::fromStdString(answer->text())).rows);
        }
        // Counts the listings read so far, up to three.
        progress_->setValue(static_cast<int>(rows.size()));
    }
    progress_->hide();
    // Reached only after all three listings were read, so rows holds exactly three entries.
    days_ = MonthSeries(today, rows[0], rows[1], rows[2]);
    ShowMonth();
}

void SpendChartWindow::ShowMonth() {
    // Nothing to draw: only the status changes, and the view stays hidden from Load.
    if (IsEmptyMonth(days_)) {
        status_->setText(QStringLiteral("最近三十天没有充值、查询支出，也没有签到收入"));
        return;
    }
    const QDate first = days_.front().day;
    status_->setText(QStringLiteral("%1 至 %2 每日支出与签到收入（元）")
                         .arg(first.toString(QStringLiteral("yyyy-MM-dd")),
                              days_.back().day.toString(QStringLiteral("yyyy-MM-dd"))));
    auto* chart = new QChart;
    // New sets for each month; the old ones belong to the old chart and go with it.
    recharges_ = new QBarSet(QStringLiteral("充值支出"));
    queries_ = new QBarSet(QStringLiteral("查询支出"));
    recharges_->setColor(Palette::ChartRecharges);
    queries_->setColor(Palette::ChartQueries);
    signIns_ = new QLineSeries;
    signIns_->setName(QStringLiteral("签到收入"));
    signIns_->setColor(Palette::ChartSignIns);
    signIns_->setPointsVisible(true);
    QStringList labels;
    Money top;
    for (int i = 0; i < static_cast<int>(days_.size()); ++i) {
        const SpendDay& day = days_[static_cast<std::size_t>(i)];
        *recharges_ << ChartYuan(day.recharges);
        *queries_ << ChartYuan(day.queries);
        signIns_->append(i, ChartYuan(day.signIns));
        labels.append(day.day.toString(QStringLiteral("MM-dd")));
        // The highest day, comparing the stacked bar with the sign-in point: recharges 5.00,
        // queries 1.50 and sign-ins 3.00 give 6.50.
        top = std::max({top, day.recharges + day.queries, day.signIns});
    }
    auto* bars = new QStackedBarSeries;
    bars->append(recharges_);
    bars->append(queries_);
    chart->addSeries(bars);
    chart->addSeries(signIns_);
    auto* days = new QBarCategoryAxis;
    days->append(labels);
    days->setLabelsAngle(-90);
    QFont small = days->labelsFont();
    small.setPointSize(7);
    days->setLabelsFont(small);
    auto* yuan = new QValueAxis;
    // 10% headroom rounded up to whole yuan (6.50 → 7.15 → 8); a month with no amount above zero
    // gets the range 0 to 1.
    yuan->setRange(0, top > Money() ? std::ceil(ChartYuan(top) * 1.1) : 1);
    yuan->applyNiceNumbers();
    yuan->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(yuan, Qt::AlignLeft);
    // The line's x values 0, 1, 2… line up with the bar categories because both series share the
    // same two axes.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(days);
        series->attachAxis(yuan);
    }
    chart->legend()->setAlignment(Qt::AlignTop);
    // The bar index within a set is the day index, 0 the oldest.
    auto hover = [this](bool on, int index) {
        if (on) {
            ShowDay(index);
        }
    };
    connect(recharges_, &QBarSet::hovered, this, hover);
    connect(queries_, &QBarSet::hovered, this, hover);
    connect(signIns_, &QLineSeries::hovered, this, [this](const QPointF& point, bool on) {
        if (on) {
            // A line point's x is its day index; rounding turns it back into an int.
            ShowDay(static_cast<int>(std::lround(point.x())));
        }
    });
    // The view does not delete the chart it replaces, so the old one, with its series, is deleted
    // here after the swap.
    QChart* old = view_->chart();
    view_->setChart(chart);
    delete old;
    view_->show();
    dayFigures_->show();
}

void SpendChartWindow::ShowDay(int index) {
    // Indexes outside the month are ignored.
    if (index < 0 || index >= static_cast<int>(days_.size())) {
        return;
    }
    const QString text = SpendDayText(days_[static_cast<std::size_t>(index)]);
    // The label shows the figures on one line, line breaks turned into wide spaces; the tooltip
    // keeps the breaks.
    dayFigures_->setText(QString(text).replace(QLatin1Char('\n'), QStringLiteral("　")));
    if (isVisible()) {
        QToolTip::showText(QCursor::pos(), text, view_);
    }
}

}  // namespace velmora
