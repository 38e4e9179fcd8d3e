#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::service {

// A QR code of `text` as a `size` x `size` grey PNG: black modules on white with the standard
// quiet zone, centred. None when the text is empty or too long for any QR code.
std::optional<std::string> DrawQrCode(std::string_view text, int size);

}  // namespace velmora::service
