/*
 * Converts between whole fen held in int64 and yuan text, in both directions by integer arithmetic
 * only.
 */
#include "rules/Money.h"

#include <cstdio>

namespace velmora::service {
namespace {

// Twelve digits give at most 999999999999 yuan, which is about 1e14 fen, far inside int64, so the
// loops in ParseYuan cannot overflow.
constexpr std::size_t kMaxWholeDigits = 12;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string FormatFen(std::int64_t fen) {
    const bool negative = fen < 0;
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(fen + 1)) + 1 : static_cast<std::uint64_t>(fen);
    char text[40];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return text;
}

std::optional<std::int64_t> ParseYuan(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || whole.size() > kMaxWholeDigits ||
        (point != std::string_view::npos && (decimals.empty() || decimals.size() > 2))) {
        return std::nullopt;
    }
    std::int64_t fen = 0;
    for (char c : whole) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        fen = fen * 10 + (c - '0');
    }
    for (std::size_t i = 0; i < 2; ++i) {
        // A missing second decimal counts as 0: 98.5 builds 98, then 985, then 9850.
        const char c = i < decimals.size() ? decimals[i] : '0';
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        fen = fen * 10 + (c - '0');
    }
    return fen;
}

}  // namespace velmora::service
