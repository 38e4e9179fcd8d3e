#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "Clock.h"
#include "Store.h"

namespace velmora::service {

// A new order number: the day ("20240305") and eight random digits, 16 characters in all.
std::string NewOrderNumber(std::int64_t now);

// The carrier refuses a recharge of a number ending in "0000": that is how the demo shows a
// failed order and its refund.
bool CarrierRefuses(const Order& order);

// Completes every submitted order due by `now`: delivered, or refused by the carrier and
// refunded. How many this call completed (an order another call completed meanwhile is not
// counted again).
int CompleteDueOrders(Store& store, std::int64_t now);

// Runs CompleteDueOrders on the clock in a thread of its own, a few times a second, from Start
// until Stop. The orders wait in the store, so a restarted service picks up where it stopped.
class OrderWorker {
public:
    OrderWorker(Store& store, const Clock& clock) : store_(store), clock_(clock) {}
    ~OrderWorker() { Stop(); }
    OrderWorker(const OrderWorker&) = delete;
    OrderWorker& operator=(const OrderWorker&) = delete;

    void Start();
    // Returns once the thread has ended; the pass it was running finishes first.
    void Stop();

private:
    void Run();

    Store& store_;
    const Clock& clock_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace velmora::service
