/*
 * Builds the thirty-day series for the spending chart from three record listings. For each kind,
 * ColumnsOf finds the amount, status and time cells by their column titles. AddRows then adds each
 * usable row's amount into the slot for its day. MonthSeries pairs the three per-day sums into
 * SpendDay entries, oldest first. IsEmptyMonth tells whether every figure is zero, and
 * SpendDayText formats one day for the hover text.
 */
#include "records/SpendSeries.h"

#include <QDateTime>

#include "shell/TextFields.h"

namespace velmora {
namespace {

// Where a kind's rows keep the amount, the status and the time (cells as listed, the first,
// title-less column included).
struct Columns {
    // Index of the matching cell, or -1 while no column title has matched.
    int amount = -1;
    int status = -1;
    int time = -1;
};

// Titles are compared exactly, so a title with extra spaces does not match. If two columns carry
// the same title, the later index wins because the loop keeps overwriting.
Columns ColumnsOf(const QString& kind, const QString& amount, const QString& time) {
    Columns found;
    const std::vector<RecordColumn>& columns = RecordColumns(kind);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const QString& title = columns[static_cast<std::size_t>(i)].title;
        if (title == amount) {
            found.amount = i;
        } else if (title == QStringLiteral("状态")) {
            found.status = i;
        } else if (title == time) {
            found.time = i;
        }
    }
    return found;
}

// Adds each row's amount to its day.
void AddRows(std::vector<Money>& sums, const QDate& first, const std::vector<RecordRow>& rows,
             const Columns& columns) {
    for (const RecordRow& row : rows) {
        // Surrounding spaces are ignored, so a status of " 失败 " also keeps the row out of every
        // sum.
        if (row.cells.value(columns.status).trimmed() == QStringLiteral("失败")) {
            continue;
        }
        // Only text in exactly this format parses; a date alone or a different separator gives an
        // invalid time, and the row is skipped below.
        const QDateTime time = QDateTime::fromString(row.cells.value(columns.time).trimmed(),
                                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const std::optional<Money> amount = AmountFromText(row.cells.value(columns.amount));
        if (!time.isValid() || !amount) {
            continue;
        }
        // The slot is the number of days from the first day of the month. Since first is today −
        // 29, a row from today lands at 29 and one from three days earlier at 26. Rows dated
        // before first or after today fall outside 0..29 and are dropped.
        const qint64 index = first.daysTo(time.date());
        if (index >= 0 && index < static_cast<qint64>(sums.size())) {
            sums[static_cast<std::size_t>(index)] += *amount;
        }
    }
}

QString Yuan(Money amount) {
    return QString::fromStdString(amount.Text()) + QStringLiteral("元");
}

}  // namespace

std::vector<SpendDay> MonthSeries(const QDate& today, const std::vector<RecordRow>& recharges,
                                  const std::vector<RecordRow>& queries,
                                  const std::vector<RecordRow>& signIns) {
    // With MonthDays 30 the first day is 29 days back, so today itself is the thirtieth and last
    // slot.
    const QDate first = today.addDays(-(MonthDays - 1));
    std::vector<Money> rechargeSums(MonthDays);
    std::vector<Money> querySums(MonthDays);
    std::vector<Money> signInSums(MonthDays);
    AddRows(rechargeSums, first, recharges,
            ColumnsOf(QStringLiteral("缴费充值记录"), QStringLiteral("支出"),
                      QStringLiteral("提交时间")));
    AddRows(querySums, first, queries,
            ColumnsOf(QStringLiteral("综合查询记录"), QStringLiteral("支出"),
                      QStringLiteral("操作时间")));
    AddRows(signInSums, first, signIns,
            ColumnsOf(QStringLiteral("签到收入记录"), QStringLiteral("金额"),
                      QStringLiteral("到账时间")));
    std::vector<SpendDay> days;
    days.reserve(MonthDays);
    for (int i = 0; i < MonthDays; ++i) {
        const auto at = static_cast<std::size_t>(i);
        days.push_back({first.addDays(i), rechargeSums[at], querySums[at], signInSums[at]});
    }
    return days;
}

bool IsEmptyMonth(const std::vector<SpendDay>& days) {
    for (const SpendDay& day : days) {
        // A day counts as empty only when all three sums equal a default-constructed Money.
        if (day.recharges != Money() || day.queries != Money() || day.signIns != Money()) {
            return false;
        }
    }
    return true;
}

QString SpendDayText(const SpendDay& day) {
    return day.day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("\n充值支出：") +
           Yuan(day.recharges) + QStringLiteral("\n查询支出：") + Yuan(day.queries) +
           QStringLiteral("\n签到收入：") + Yuan(day.signIns);
}

}  // namespace velmora
