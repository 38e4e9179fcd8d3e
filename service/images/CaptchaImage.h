#pragma once

#include <string>
#include <string_view>

namespace velmora::service {

// The characters a picture code is made of: no 0/O, 1/I/L, so a person never has to guess.
inline constexpr std::string_view CaptchaAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr int CaptchaWidth = 114;
inline constexpr int CaptchaHeight = 49;

// Draws `code` (characters of CaptchaAlphabet) as a PNG picture: each character scaled up from
// a small bitmap font, slanted, moved and coloured at random, over scattered dots and under
// crossing lines, so that a person reads it at once and a script has to work for it.
std::string DrawCaptcha(std::string_view code);

}  // namespace velmora::service
