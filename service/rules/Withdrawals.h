#pragma once

#include <cstdint>
#include <string>

#include "store/Store.h"

namespace velmora::service {

// When a withdrawal arrives on the card: as text ("2024-03-06 18:00", local time, as the
// account's answers carry it) and as seconds since the epoch.
struct WithdrawalArrival {
    std::string text;
    std::int64_t at = 0;
};

// A withdrawal asked for at `requestedAt` arrives at 18:00 on the next working day (Monday to
// Friday) after that day: asked on a Friday, Saturday or Sunday, it arrives on Monday.
WithdrawalArrival NextWorkingDayArrival(std::int64_t requestedAt);

// 18:00 local time on the day of `moment`.
WithdrawalArrival ArrivalOnDayOf(std::int64_t moment);

// Completes every pending withdrawal whose arrival time has come by `now`. How many this call
// completed (one another call completed meanwhile is not counted again).
int CompleteDueWithdrawals(Store& store, std::int64_t now);

}  // namespace velmora::service
