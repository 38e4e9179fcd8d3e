#pragma once

#include <string>
#include <string_view>

namespace velmora::service {

// Numbers and names as people type them into the client's fields.

// Whether the text is one or more ASCII digits.
bool AllDigits(std::string_view text);

// The text without its spaces: card and mobile numbers are often typed in groups.
std::string WithoutSpaces(std::string text);

// The text without the blanks and tabs around it.
std::string Trimmed(std::string_view text);

}  // namespace velmora::service
