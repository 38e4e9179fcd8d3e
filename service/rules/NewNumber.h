#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "rules/RechargeOrders.h"

namespace velmora::service {

// How many numbers a purchase draws before it gives up: eight random digits a day make a second
// clash all but impossible, so a store that refuses every number is a failure, not a reason to
// try for ever.
inline constexpr int NumberAttempts = 5;

// Draws a new number for a record made at `at` (NewOrderNumber) and gives it to `attempt`, which
// stores the record under it and gives its result, or none when the number was taken; then
// draws again, NumberAttempts times at most. Throws "no free WHAT number" when every number
// clashed.
template <typename Attempt>
auto WithNewNumber(std::int64_t at, std::string_view what, Attempt attempt) ->
    typename std::invoke_result_t<Attempt&, const std::string&>::value_type {
    for (int tries = 0; tries < NumberAttempts; ++tries) {
        if (auto result = attempt(NewOrderNumber(at))) {
            return *std::move(result);
        }
    }
    throw std::runtime_error("no free " + std::string(what) + " number");
}

}  // namespace velmora::service
