#pragma once

#include <string>
#include <string_view>

namespace velmora::service {

// The answer of the mobile-number information service ("mobinfo.do?mobilenum="): the number,
// its region and its carrier ("移动", "联通" or "电信") joined by "|", or "暂时不支持此类号码".
// The carrier comes from the number's real prefix; the region is a stand-in chosen from the
// number's next four digits.
std::string MobileNumberAnswer(std::string_view number);

}  // namespace velmora::service
