#include "rules/Clock.h"

#include <ctime>

#include "store/LocalTime.h"

namespace velmora::service {
namespace {

// Digits [at, at + count) of `text` as a number; none unless they are all digits.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (char c : text.substr(at, count)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::int64_t Clock::now() const {
    const std::int64_t base =
        frozen_ ? frozenAt_.load() : static_cast<std::int64_t>(std::time(nullptr));
    return base + offset_;
}

std::string Clock::Day(std::int64_t at) {
    return FormatLocal(at, "%Y-%m-%d");
}

std::string Clock::DateTime(std::int64_t at) {
    return LocalDateTime(at);
}

int Clock::Hour(std::int64_t at) {
    return LocalParts(at).tm_hour;
}

std::int64_t Clock::StartOfDay(std::int64_t at, int days) {
    std::tm parts = LocalParts(at);
    parts.tm_mday += days;  // mktime carries it into the month and year
    parts.tm_hour = 0;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    parts.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&parts));
}

std::optional<std::int64_t> Clock::ParseDateTime(std::string_view text) {
    // "yyyy-MM-dd HH:mm:ss": the separators where DateTime puts them, digits everywhere else.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const std::optional<int> year = Digits(text, 0, 4);
    const std::optional<int> month = Digits(text, 5, 2);
    const std::optional<int> day = Digits(text, 8, 2);
    const std::optional<int> hour = Digits(text, 11, 2);
    const std::optional<int> minute = Digits(text, 14, 2);
    const std::optional<int> second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) {
        return std::nullopt;
    }
    std::tm parts{};
    parts.tm_year = *year - 1900;
    parts.tm_mon = *month - 1;
    parts.tm_mday = *day;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    parts.tm_isdst = -1;
    const std::time_t at = std::mktime(&parts);
    // mktime carries a day 30 of February into March: only a text that reads back the same is a
    // time the calendar has.
    if (at == static_cast<std::time_t>(-1) || DateTime(at) != text) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(at);
}

}  // namespace velmora::service
