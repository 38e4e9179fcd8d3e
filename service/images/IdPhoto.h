#pragma once

#include <string>
#include <string_view>

namespace velmora::service {

// The size of an ID-card photo as the client's photo box shows it.
inline constexpr int IdPhotoWidth = 96;
inline constexpr int IdPhotoHeight = 118;

// The registered photo of an ID number's holder, as PNG bytes: a plain drawn head and shoulders
// on a light background. The same number always gives the same picture; the sex digit decides
// the hair and the other digits the colour of the clothes.
std::string DrawIdPhoto(std::string_view idNumber);

// Standard Base64 (with "=" padding, no line breaks) with a backslash before every "/", as the
// photo travels in an escaped answer; the client removes the backslashes before decoding.
std::string EscapedBase64(std::string_view bytes);

}  // namespace velmora::service
