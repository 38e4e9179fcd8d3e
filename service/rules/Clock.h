#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::service {

// The service's idea of "now". Daily sign-ins, code intervals and expiries all read it, so tests
// can move it forward instead of waiting.
class Clock {
public:
    // Seconds since the epoch.
    std::int64_t now() const;
    // Moves every later reading by `seconds` (tests only; 0 in the running service).
    void advance(std::int64_t seconds) { offset_ += seconds; }
    // Stops the clock at this moment: later readings move only by `advance` (tests only, for
    // checks that must not see a real second pass).
    void freeze() {
        frozenAt_ = static_cast<std::int64_t>(std::time(nullptr));
        frozen_ = true;
    }

    // Local calendar texts of a moment: "2024-03-05", "2024-03-05 08:07:09", and the hour 0-23.
    static std::string Day(std::int64_t at);
    static std::string DateTime(std::int64_t at);
    static int Hour(std::int64_t at);
    // The first second of the local day `days` days after the day of `at` (before it when
    // negative): StartOfDay(at, 1) - 1 is the last second of the day of `at`.
    static std::int64_t StartOfDay(std::int64_t at, int days = 0);
    // A local time written as DateTime writes it ("2024-03-05 08:07:09") as seconds since the
    // epoch; none for any other text and for a time the calendar does not have ("2024-02-30").
    static std::optional<std::int64_t> ParseDateTime(std::string_view text);

private:
    std::atomic<std::int64_t> offset_{0};
    std::atomic<bool> frozen_{false};
    std::atomic<std::int64_t> frozenAt_{0};
};

}  // namespace velmora::service
