/*
 * Checks account fields by length and character set. Names, login passwords and payment passwords
 * must be lowercase ASCII letters and digits within inclusive length bounds, and mobile numbers
 * must be exactly eleven ASCII digits.
 */
#include "rules/AccountRules.h"

#include <algorithm>

namespace velmora::service {
namespace {

bool LowerAlphanumeric(std::string_view text, std::size_t min, std::size_t max) {
    // Both bounds are inclusive; empty text fails because every minimum is at least 4, and
    // capitals, spaces or non-ASCII bytes fail the character test.
    return text.size() >= min && text.size() <= max &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

bool IsValidUserName(std::string_view name) {
    return LowerAlphanumeric(name, 4, 16);
}

bool IsValidPassword(std::string_view password) {
    return LowerAlphanumeric(password, 4, 20);
}

bool IsValidPaymentPassword(std::string_view password) {
    return LowerAlphanumeric(password, 6, 20);
}

bool IsMobileNumber(std::string_view number) {
    return number.size() == 11 &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace velmora::service
