/*
 * Formats a signed count of fen as yuan with a sign and two decimals, using integer arithmetic
 * only.
 */
#include "Money.h"

#include <cstdio>

namespace velmora::service {

std::string FormatFen(std::int64_t fen) {
    const bool negative = fen < 0;
    // Negating fen + 1 and then adding 1 keeps INT64_MIN from overflowing, because its magnitude
    // fits only in the unsigned type.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(fen + 1)) + 1 : static_cast<std::uint64_t>(fen);
    char text[40];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return text;
}

}  // namespace velmora::service
