#pragma once

#include "Clock.h"
#include "SmsOutbox.h"
#include "Store.h"

namespace velmora::service {

// What every script handler works with: the store, the SMS outbox and the clock.
struct ServiceContext {
    Store& store;
    SmsOutbox& outbox;
    Clock& clock;
};

}  // namespace velmora::service
