#pragma once

#include <cstdint>
#include <string>

namespace velmora::service {

// Money is kept as whole fen (hundredths of a yuan) and written as yuan with two decimals:
// 1250 gives "12.50", -5 gives "-0.05".
std::string FormatFen(std::int64_t fen);

}  // namespace velmora::service
