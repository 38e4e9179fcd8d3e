#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "rules/Clock.h"
#include "rules/CodeRateLimit.h"
#include "rules/GuessThrottle.h"
#include "rules/PasswordCache.h"
#include "rules/SmsOutbox.h"
#include "store/Store.h"

namespace velmora::service {

// What every script handler works with: the store, the SMS outbox, the clock, the passwords
// recently checked, how long after its submission the service completes a recharge order, where
// the outside site is reached (its payment pages), and the top-up channels under maintenance.
struct ServiceContext {
    Store& store;
    SmsOutbox& outbox;
    Clock& clock;
    PasswordCache& passwords;
    std::int64_t orderCompletionSeconds;
    std::string outsideBaseUrl;  // "http://127.0.0.1:9580/", known once the port is bound
    std::set<std::string, std::less<>> maintenanceChannels;
    // Wrong password guesses per account and client address; none: never throttled.
    GuessThrottle* guesses = nullptr;
    // Codes issued by the whole service; none: unlimited.
    CodeRateLimit* smsCodes = nullptr;
    CodeRateLimit* pictureCodes = nullptr;
};

}  // namespace velmora::service
