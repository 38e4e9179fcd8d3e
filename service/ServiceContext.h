#pragma once

#include <cstdint>

#include "Clock.h"
#include "SmsOutbox.h"
#include "Store.h"

namespace velmora::service {

// What every script handler works with: the store, the SMS outbox, the clock, and how long after
// its submission the service completes a recharge order.
struct ServiceContext {
    Store& store;
    SmsOutbox& outbox;
    Clock& clock;
    std::int64_t orderCompletionSeconds;
};

}  // namespace velmora::service
