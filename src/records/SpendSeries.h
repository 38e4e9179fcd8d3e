#pragma once

#include <QDate>
#include <QString>

#include <vector>

#include "records/RecordRows.h"

namespace velmora {

// The record kinds the month's chart reads, one listing each, over "最近三十天".
inline const QString MonthSpan = QStringLiteral("最近三十天");
inline constexpr int MonthDays = 30;

// One day of the chart, in yuan.
struct SpendDay {
    QDate day;
    double recharges = 0;  // paid for recharge orders
    double queries = 0;    // paid for verification queries
    double signIns = 0;    // received for sign-ins
};

// The days from `today` − 29 to `today`, oldest first, with the sums of the listed rows of each
// kind ("缴费充值记录", "综合查询记录", "签到收入记录"): a row counts on the day of its time; a
// failed order (refunded) and a row outside the month or without a time or amount count nowhere.
std::vector<SpendDay> MonthSeries(const QDate& today, const std::vector<RecordRow>& recharges,
                                  const std::vector<RecordRow>& queries,
                                  const std::vector<RecordRow>& signIns);

// True when no day of the month holds any figure.
bool IsEmptyMonth(const std::vector<SpendDay>& days);

// The figures of one day as the chart tells them on hover.
QString SpendDayText(const SpendDay& day);

}  // namespace velmora
