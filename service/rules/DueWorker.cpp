#include "rules/DueWorker.h"

#include <chrono>
#include <iostream>
#include <string>

namespace velmora::service {
namespace {

// How often the worker looks for due work. The clock can be moved (tests), so the worker polls
// rather than sleeping until the next due time.
constexpr std::chrono::milliseconds kPollInterval(100);

}  // namespace

void DueWorker::Start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) {
        return;
    }
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
}

void DueWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void DueWorker::Run() {
    // The failure each pass last reported: one that goes on (a full disk) is said once, not ten
    // times a second.
    std::vector<std::string> reported(passes_.size());
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        for (std::size_t i = 0; i < passes_.size(); ++i) {
            try {
                passes_[i]();
                reported[i].clear();
            } catch (const std::exception& error) {
                // What was due stays due and is tried again on the next pass.
                if (reported[i] != error.what()) {
                    reported[i] = error.what();
                    std::cerr << "velmora-service: completing due work failed: " << error.what()
                              << std::endl;
                }
            }
        }
        lock.lock();
        wake_.wait_for(lock, kPollInterval, [this] { return stopping_; });
    }
}

}  // namespace velmora::service
