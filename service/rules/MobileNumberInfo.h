#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::service {

// The answer of the mobile-number information service ("mobinfo.do?mobilenum="): the number,
// its region and its carrier ("移动", "联通" or "电信") joined by "|", or "暂时不支持此类号码".
// The carrier comes from the number's real prefix; the region is a stand-in chosen from the
// number's next four digits.
std::string MobileNumberAnswer(std::string_view number);

// The carrier ("移动", "联通" or "电信") of an 11-digit mobile number, from its prefix; none for
// anything else. The number-information answer and the recharge scripts both read it here.
std::optional<std::string_view> MobileCarrier(std::string_view number);

}  // namespace velmora::service
