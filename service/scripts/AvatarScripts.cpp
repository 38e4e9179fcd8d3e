// The avatar upload; the files themselves are served on the file port.
#include <optional>

#include "scripts/Answer.h"
#include "scripts/Scripts.h"

namespace velmora::service {
namespace {

// A 100 x 100 picture at quality 90 is a few kilobytes; anything far larger is not an avatar.
constexpr std::size_t kMinimumJpegBytes = 100;
constexpr std::size_t kMaximumJpegBytes = 256 * 1024;

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Standard Base64 with "=" padding and no line breaks, as the client writes it; anything else
// gives no value.
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const bool lastGroup = i + 4 == text.size();
            if (c == '=' && lastGroup && k >= 2) {
                values[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) {
                return std::nullopt;  // a character after padding
            }
            values[k] = Base64Value(c);
            if (values[k] < 0) {
                return std::nullopt;
            }
        }
        const unsigned triple =
            (values[0] << 18) | (values[1] << 12) | (values[2] << 6) | values[3];
        bytes.push_back(static_cast<char>((triple >> 16) & 0xFF));
        if (padding < 2) {
            bytes.push_back(static_cast<char>((triple >> 8) & 0xFF));
        }
        if (padding < 1) {
            bytes.push_back(static_cast<char>(triple & 0xFF));
        }
    }
    return bytes;
}

bool LooksLikeJpeg(std::string_view bytes) {
    return bytes.size() >= kMinimumJpegBytes && bytes.size() <= kMaximumJpegBytes &&
           bytes.starts_with("\xFF\xD8\xFF") && bytes.ends_with("\xFF\xD9");
}

}  // namespace

// touxiang.php (unsigned): user name, password, Base64 of the JPEG picture.
std::string UploadAvatar(ScriptCall& call) {
    const std::optional<Account> account = call.Authenticate();
    if (!account) {
        return std::string(WrongCredentialsWord);
    }
    const std::optional<std::string> jpeg = DecodeBase64(call.field(3));
    if (!jpeg || !LooksLikeJpeg(*jpeg)) {
        return "头像格式不正确";
    }
    call.store().SaveAvatar(account->id, *jpeg);
    return std::string(SuccessWord);
}

}  // namespace velmora::service
