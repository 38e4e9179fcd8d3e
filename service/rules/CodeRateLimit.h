#pragma once

#include <cstdint>
#include <mutex>

namespace velmora::service {

// At most `perMinute` codes (SMS codes, picture codes) issued by the whole service in one
// minute of the service clock, whoever asks: numbers and sessions are free to make up, so only
// a limit across all of them stops a flood.
class CodeRateLimit {
public:
    explicit CodeRateLimit(int perMinute) : perMinute_(perMinute) {}

    // Whether one more code may be issued at `now` (seconds); counts it when it may.
    bool Take(std::int64_t now) {
        std::lock_guard lock(mutex_);
        if (now / 60 != minute_) {
            minute_ = now / 60;
            issued_ = 0;
        }
        if (issued_ >= perMinute_) {
            return false;
        }
        ++issued_;
        return true;
    }

private:
    std::mutex mutex_;
    int perMinute_;
    std::int64_t minute_ = -1;
    int issued_ = 0;
};

}  // namespace velmora::service
