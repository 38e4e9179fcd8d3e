#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>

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

private:
    std::atomic<std::int64_t> offset_{0};
    std::atomic<bool> frozen_{false};
    std::atomic<std::int64_t> frozenAt_{0};
};

}  // namespace velmora::service
