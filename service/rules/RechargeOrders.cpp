/*
 * Makes order numbers and completes due recharge orders, where the carrier's refusal depends only
 * on the target's last four characters.
 */
#include "rules/RechargeOrders.h"

#include "rules/PasswordHash.h"

namespace velmora::service {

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
        // A false result means another call finished this order first, so it is not counted.
        if (store.FinishOrder(order.number, !CarrierRefuses(order), now)) {
            ++completed;
        }
    }
    return completed;
}

}  // namespace velmora::service
