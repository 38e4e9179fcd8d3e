#pragma once

#include <string_view>
#include <vector>

#include "rules/Clock.h"
#include "store/Store.h"

namespace velmora::service {

// One demo account, one at each service level. The passwords are demo data, written in the
// README (never printed); the store keeps only their hashes like any other password.
struct DemoAccount {
    std::string_view name;
    std::string_view password;
    std::string_view paymentPassword;
    std::string_view level;
};
const std::vector<DemoAccount>& DemoAccounts();

// Fills an empty store with the demo accounts, their sign-in history and a few records, dated
// relative to the clock's today. Does nothing when the store already holds accounts.
void SeedDemoData(Store& store, const Clock& clock);

}  // namespace velmora::service
