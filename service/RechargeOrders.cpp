#include "RechargeOrders.h"

#include <chrono>
#include <iostream>

#include "PasswordHash.h"

namespace velmora::service {
namespace {

// How often the worker looks for due orders. The clock can be moved (tests), so the worker polls
// rather than sleeping until the next due time.
constexpr std::chrono::milliseconds kPollInterval(100);

}  // namespace

std::string NewOrderNumber(std::int64_t now) {
    std::string day = Clock::Day(now);
    std::erase(day, '-');
    return day + RandomText(8, Digits);
}

bool CarrierRefuses(const Order& order) {
    return order.target.ends_with("0000");
}

int CompleteDueOrders(Store& store, std::int64_t now) {
    int completed = 0;
    for (const Order& order : store.DueOrders(now)) {
        if (store.FinishOrder(order.number, !CarrierRefuses(order), now)) {
            ++completed;
        }
    }
    return completed;
}

void OrderWorker::Start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) {
        return;
    }
    stopping_ = false;
    thread_ = std::thread([this] { Run(); });
}

void OrderWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void OrderWorker::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        try {
            CompleteDueOrders(store_, clock_.now());
        } catch (const std::exception& error) {
            // The orders stay submitted and are tried again on the next pass.
            std::cerr << "velmora-service: completing orders failed: " << error.what() << std::endl;
        }
        lock.lock();
        wake_.wait_for(lock, kPollInterval, [this] { return stopping_; });
    }
}

}  // namespace velmora::service
