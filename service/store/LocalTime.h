#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace velmora::service {

// Local calendar time of a moment (seconds since the epoch). The store keeps sign-in times as
// local text ("2024-03-05 08:07:09") and compares spans with them; the clock's days are read the
// same way.
std::tm LocalParts(std::int64_t at);

// The moment written by strftime's `format` in local time ("%Y-%m-%d %H:%M:%S").
std::string FormatLocal(std::int64_t at, const char* format);

// "2024-03-05 08:07:09", as sign-in times are kept.
std::string LocalDateTime(std::int64_t at);

}  // namespace velmora::service
