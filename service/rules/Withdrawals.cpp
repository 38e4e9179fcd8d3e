#include "rules/Withdrawals.h"

#include <ctime>

namespace velmora::service {
namespace {

constexpr int kArrivalHour = 18;

// `days` calendar days after the day of `moment`, at the arrival hour, local time. Built from
// the calendar fields, so a day that is 23 or 25 hours long moves nothing.
WithdrawalArrival ArrivalDaysAfter(std::int64_t moment, int days) {
    const std::time_t t = static_cast<std::time_t>(moment);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_mday += days;
    local.tm_hour = kArrivalHour;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_isdst = -1;
    const std::time_t arrival = std::mktime(&local);  // normalises the fields too
    char text[32];
    const std::size_t size = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return {std::string(text, size), static_cast<std::int64_t>(arrival)};
}

}  // namespace

WithdrawalArrival NextWorkingDayArrival(std::int64_t requestedAt) {
    const std::time_t t = static_cast<std::time_t>(requestedAt);
    std::tm local{};
    localtime_r(&t, &local);
    // Days to the next Monday to Friday: Friday +3, Saturday +2, otherwise +1.
    const int days = local.tm_wday == 5 ? 3 : local.tm_wday == 6 ? 2 : 1;
    return ArrivalDaysAfter(requestedAt, days);
}

WithdrawalArrival ArrivalOnDayOf(std::int64_t moment) {
    return ArrivalDaysAfter(moment, 0);
}

int CompleteDueWithdrawals(Store& store, std::int64_t now) {
    int completed = 0;
    for (const Withdrawal& withdrawal : store.DueWithdrawals(now)) {
        if (store.FinishWithdrawal(withdrawal.number, now)) {
            ++completed;
        }
    }
    return completed;
}

}  // namespace velmora::service
