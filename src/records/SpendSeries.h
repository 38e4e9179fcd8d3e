#pragma once

#include <QDate>
#include <QString>

#include <vector>

#include "protocol/Money.h"
#include "records/RecordRows.h"

namespace velmora {

// The record kinds the month's chart reads, one listing each, over "最近三十天".
inline const QString MonthSpan = QStringLiteral("最近三十天");
inline constexpr int MonthDays = 30;

// One day of the chart.
struct SpendDay {
    QDate day;
    Money recharges;  // paid for recharge orders
    Money queries;    // paid for verification queries
    Money signIns;    // received for sign-ins
};

// The days from `today` − 29 to `today`, oldest first, with the sums of the listed rows of each
// kind ("缴费充值记录", "综合查询记录", "签到收入记录"): a row counts on the day of its time; a
// failed order (refunded) and a row outside the month or without a time or amount
// (`AmountFromText`) count nowhere.
std::vector<SpendDay> MonthSeries(const QDate& today, const std::vector<RecordRow>& recharges,
                                  const std::vector<RecordRow>& queries,
                                  const std::vector<RecordRow>& signIns);

// True when no day of the month holds any figure.
bool IsEmptyMonth(const std::vector<SpendDay>& days);

// The figures of one day as the chart tells them on hover.
QString SpendDayText(const SpendDay& day);

}  // namespace velmora
