#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::service {

// Money is kept as whole fen (hundredths of a yuan) and written as yuan with two decimals:
// 1250 gives "12.50", -5 gives "-0.05".
std::string FormatFen(std::int64_t fen);

// Yuan as decimal text, read exactly into fen: digits, then optionally "." and one or two
// decimals ("98.5", "98.50", "98"). None for anything else (a sign, a third decimal, an
// exponent, more than twelve whole digits): an amount is never read through floating point.
std::optional<std::int64_t> ParseYuan(std::string_view text);

}  // namespace velmora::service
