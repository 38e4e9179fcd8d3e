/*
 * Reads and writes amounts held as a whole number of fen. Parse and ParseRounded both go to
 * ReadFen, which trims the text, reads the sign, then the whole digits, then exactly two decimal
 * digits, and with rounding adds one fen when the third decimal is 5 or more. Text, Grouped and
 * Shortest take the magnitude through Magnitude, split it into whole yuan and two cent digits, and
 * put the sign back in front. Times is the only arithmetic here that checks for overflow.
 */
#include "protocol/Money.h"

#include <ostream>

namespace velmora {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The text read into fen. `round`: decimals past the second round the amount half away from
// zero; otherwise they must all be zeros.
std::optional<Money> ReadFen(std::string_view text, bool round) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // The text now holds at least one non-blank character, so front() below is safe.
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    // The sign is noted before it is stripped, so "-0.00" reads as 0, and negating that is still
    // 0.
    const bool negative = text.front() == '-';
    if (text.front() == '+' || text.front() == '-') {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() && decimals.empty()) {
        return std::nullopt;  // no digit at all: "", "-", "."
    }
    std::int64_t fen = 0;
    for (const char c : whole) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        fen = fen * 10 + (c - '0');
        // Keeping the whole part within MaxFen / 100 (9,999,999,999,999) stops fen * 10 from
        // overflowing and leaves room for the two decimals appended below.
        if (fen > Money::MaxFen / 100) {
            return std::nullopt;
        }
    }
    bool roundUp = false;
    for (std::size_t i = 0; i < decimals.size(); ++i) {
        const char c = decimals[i];
        if (!IsDigit(c)) {
            return std::nullopt;  // a letter, a second point, an exponent
        }
        // Only the third decimal decides rounding: "0.005" gives 0 + 1 = 1 fen, while "0.0049"
        // stays 0.
        if (i == 2) {
            roundUp = c >= '5';
        }
        // When not rounding, every decimal from the third on must be zero, so "12.500" reads and
        // "12.501" is refused.
        if (i >= 2 && c != '0' && !round) {
            return std::nullopt;  // a fraction of a fen
        }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        fen = fen * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
    }
    if (round && roundUp) {
        ++fen;
    }
    // Rounding can cross the limit: "9999999999999.995" becomes MaxFen + 1 and is refused.
    if (fen > Money::MaxFen) {
        return std::nullopt;
    }
    return Money::FromFen(negative ? -fen : fen);
}

// The magnitude of an amount in fen, the smallest one included.
std::uint64_t Magnitude(std::int64_t fen) {
    // Negating fen + 1 first keeps the smallest int64 from overflowing; -5 gives 4 + 1 = 5.
    return fen < 0 ? static_cast<std::uint64_t>(-(fen + 1)) + 1 : static_cast<std::uint64_t>(fen);
}

std::string WholeDigits(std::uint64_t yuan) {
    return std::to_string(yuan);
}

// cents must be below 100, or the first character is no digit.
std::string TwoDecimals(std::uint64_t cents) {
    return {static_cast<char>('0' + cents / 10), static_cast<char>('0' + cents % 10)};
}

}  // namespace

std::optional<Money> Money::Parse(std::string_view text) {
    return ReadFen(text, false);
}

std::optional<Money> Money::ParseRounded(std::string_view text) {
    return ReadFen(text, true);
}

std::string Money::Text() const {
    const std::uint64_t magnitude = Magnitude(fen_);
    return (fen_ < 0 ? "-" : "") + WholeDigits(magnitude / 100) + "." +
           TwoDecimals(magnitude % 100);
}

std::string Money::Grouped() const {
    const std::uint64_t magnitude = Magnitude(fen_);
    std::string whole = WholeDigits(magnitude / 100);
    // Commas go in from the right so the positions still to come stay valid: "1234567" gets one at
    // 4, then one at 1, giving "1,234,567".
    for (std::size_t at = whole.size() > 3 ? whole.size() - 3 : 0; at > 0;
         at = at > 3 ? at - 3 : 0) {
        whole.insert(at, 1, ',');
    }
    return (fen_ < 0 ? "-" : "") + whole + "." + TwoDecimals(magnitude % 100);
}

std::string Money::Shortest() const {
    const std::uint64_t magnitude = Magnitude(fen_);
    std::string text = (fen_ < 0 ? "-" : "") + WholeDigits(magnitude / 100);
    const std::uint64_t cents = magnitude % 100;
    // 5 cents gives ".05", 50 gives ".5", and 0 adds nothing.
    if (cents % 10 != 0) {
        text += "." + TwoDecimals(cents);
    } else if (cents != 0) {
        text += "." + std::string(1, static_cast<char>('0' + cents / 10));
    }
    return text;
}

std::optional<Money> Money::Times(std::int64_t count) const {
    std::int64_t product = 0;
    // The compiler builtin reports the overflow instead of letting it wrap.
    if (__builtin_mul_overflow(fen_, count, &product)) {
        return std::nullopt;
    }
    return FromFen(product);
}

std::ostream& operator<<(std::ostream& out, Money money) {
    return out << money.Text();
}

}  // namespace velmora
