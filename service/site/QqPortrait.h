#pragma once

#include <string>
#include <string_view>

namespace velmora::service {

// The answer of the QQ portrait service ("cgi_get_portrait.fcg?uins="): a script call whose
// nickname stands between the first `,"` and the next `",0`. A text that is not a QQ number
// (5 to 11 digits, no leading 0) gets an answer without any nickname.
std::string PortraitAnswer(std::string_view uins);

}  // namespace velmora::service
