/*
 * Gives readings of the service clock and local calendar text: now() adds the test offset to the
 * frozen or real time, and Day, DateTime and Hour convert through localtime_r.
 */
#include "Clock.h"

#include <ctime>

namespace velmora::service {
namespace {

std::tm Local(std::int64_t at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

std::string Format(std::int64_t at, const char* format) {
    const std::tm parts = Local(at);
    char text[32];
    // strftime returns 0 when the text does not fit 32 bytes, so the result is then empty.
    const std::size_t size = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, size);
}

}  // namespace

std::int64_t Clock::now() const {
    const std::int64_t base =
        frozen_ ? frozenAt_.load() : static_cast<std::int64_t>(std::time(nullptr));
    return base + offset_;
}

std::string Clock::Day(std::int64_t at) {
    return Format(at, "%Y-%m-%d");
}

std::string Clock::DateTime(std::int64_t at) {
    return Format(at, "%Y-%m-%d %H:%M:%S");
}

int Clock::Hour(std::int64_t at) {
    return Local(at).tm_hour;
}

}  // namespace velmora::service
