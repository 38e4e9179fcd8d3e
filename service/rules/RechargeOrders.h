#pragma once

#include <cstdint>
#include <string>

#include "rules/Clock.h"
#include "store/Store.h"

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

}  // namespace velmora::service
