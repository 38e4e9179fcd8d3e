#include "DueWorker.h"

#include <chrono>
#include <iostream>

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
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        for (const std::function<void()>& pass : passes_) {
            try {
                pass();
            } catch (const std::exception& error) {
                // What was due stays due and is tried again on the next pass.
                std::cerr << "velmora-service: completing due work failed: " << error.what()
                          << std::endl;
            }
        }
        lock.lock();
        wake_.wait_for(lock, kPollInterval, [this] { return stopping_; });
    }
}

}  // namespace velmora::service
