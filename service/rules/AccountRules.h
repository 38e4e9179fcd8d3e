#pragma once

#include <string_view>

namespace velmora::service {

// The rules the client checks before registering or changing a password, checked again here:
// a request may come from anything that can post.
bool IsValidUserName(std::string_view name);             // 4-16 of "0"-"9", "a"-"z"
bool IsValidPassword(std::string_view password);         // 4-20 of "0"-"9", "a"-"z"
bool IsValidPaymentPassword(std::string_view password);  // 6-20 of "0"-"9", "a"-"z"
bool IsMobileNumber(std::string_view number);            // exactly 11 digits

}  // namespace velmora::service
