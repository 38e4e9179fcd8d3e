/*
 * Turns seconds since the epoch into local calendar parts and strftime text, using the reentrant
 * localtime_r so threads do not share a result buffer.
 */
#include "store/LocalTime.h"

namespace velmora::service {

std::tm LocalParts(std::int64_t at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

std::string FormatLocal(std::int64_t at, const char* format) {
    const std::tm parts = LocalParts(at);
    char text[32];
    // strftime returns 0 when the text would not fit the 32 bytes, which gives an empty string.
    const std::size_t size = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, size);
}

std::string LocalDateTime(std::int64_t at) {
    return FormatLocal(at, "%Y-%m-%d %H:%M:%S");
}

}  // namespace velmora::service
