#pragma once

#include <string>
#include <string_view>

namespace velmora::service {

// Login and payment passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes, written as
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" so the cost can change for new hashes while
// old ones still verify.
std::string HashSecret(std::string_view secret);
bool VerifySecret(std::string_view secret, std::string_view stored);

// Random text from a cryptographic source: `length` characters drawn evenly from `alphabet`.
std::string RandomText(std::size_t length, std::string_view alphabet);
// A random session identifier (32 hexadecimal digits).
std::string RandomToken();
// The SHA-256 digest of a text as 64 lowercase hexadecimal digits: how a random token (already
// as strong as a key) is kept, so that the store never holds a usable one.
std::string Sha256Hex(std::string_view text);

inline constexpr std::string_view LowerAlphanumeric = "0123456789abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view Digits = "0123456789";

}  // namespace velmora::service
