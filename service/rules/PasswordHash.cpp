/*
 * Makes and checks salted PBKDF2-HMAC-SHA256 password hashes through OpenSSL, and draws random
 * text, tokens and SHA-256 hex digests. Every random byte comes from RAND_bytes through
 * RandomBytes, which throws when the draw fails. Hex and FromHex carry bytes into and out of the
 * '$'-separated stored form. VerifySecret splits that form back up and reads the iteration count
 * and salt from it rather than from the constants.
 */
#include "rules/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace velmora::service {
namespace {

// A desktop client sends a handful of requests a minute, each carrying the login password, so
// every one pays for a verification: the count keeps that in the low milliseconds.
constexpr int kIterations = 20000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr std::string_view kScheme = "pbkdf2-sha256";

std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        // High nibble first, so byte 0xA7 gives a, then 7.
        hex.push_back(kHex[bytes[i] >> 4]);
        hex.push_back(kHex[bytes[i] & 0x0F]);
    }
    return hex;
}

bool FromHex(std::string_view hex, std::vector<unsigned char>& bytes) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        // Reads two characters at a time. Checking end rejects a pair that is only partly read,
        // such as 7g, so every pair must be two hex digits, upper or lower case.
        const auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc() || end != hex.data() + i + 2) {
            return false;
        }
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

void RandomBytes(unsigned char* out, std::size_t size) {
    if (RAND_bytes(out, static_cast<int>(size)) != 1) {
        throw std::runtime_error("no random bytes");
    }
}

bool Derive(std::string_view secret, const std::vector<unsigned char>& salt, int iterations,
            unsigned char* out, std::size_t size) {
    // PKCS5_PBKDF2_HMAC returns 1 on success; the sizes are narrowed to int because OpenSSL takes
    // them that way.
    return PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(),
                             static_cast<int>(size), out) == 1;
}

}  // namespace

std::string HashSecret(std::string_view secret) {
    std::vector<unsigned char> salt(kSaltBytes);
    RandomBytes(salt.data(), salt.size());
    unsigned char hash[kHashBytes];
    if (!Derive(secret, salt, kIterations, hash, sizeof hash)) {
        throw std::runtime_error("password hashing failed");
    }
    // For example pbkdf2-sha256$20000$, then 32 hex digits of salt, then $, then 64 hex digits of
    // hash.
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" +
           Hex(salt.data(), salt.size()) + "$" + Hex(hash, sizeof hash);
}

bool VerifySecret(std::string_view secret, std::string_view stored) {
    // scheme $ iterations $ salt $ hash
    std::string_view parts[4];
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = stored.find('$');
        if (at == std::string_view::npos) {
            return false;
        }
        // Only the first three '$' split the text. The rest, '$' included, is the hash, which
        // FromHex then rejects.
        parts[i] = stored.substr(0, at);
        stored.remove_prefix(at + 1);
    }
    parts[3] = stored;
    int iterations = 0;
    const auto [end, error] =
        std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    if (parts[0] != kScheme || error != std::errc() || end != parts[1].data() + parts[1].size() ||
        iterations <= 0 || !FromHex(parts[2], salt) || !FromHex(parts[3], expected) ||
        expected.empty()) {
        return false;
    }
    // The derived length follows the stored hash, so a hash of any nonempty length verifies.
    std::vector<unsigned char> actual(expected.size());
    if (!Derive(secret, salt, iterations, actual.data(), actual.size())) {
        return false;
    }
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

std::string RandomText(std::size_t length, std::string_view alphabet) {
    std::string text;
    text.reserve(length);
    // Bytes at or above the largest multiple of the alphabet size are drawn again, so that every
    // character is equally likely.
    const unsigned limit = 256 - 256 % static_cast<unsigned>(alphabet.size());
    unsigned char buffer[64];
    while (text.size() < length) {
        RandomBytes(buffer, sizeof buffer);
        for (unsigned char byte : buffer) {
            // Each round draws 64 bytes, and the ones past length are discarded.
            if (byte < limit && text.size() < length) {
                text.push_back(alphabet[byte % alphabet.size()]);
            }
        }
    }
    return text;
}

std::string RandomToken() {
    unsigned char bytes[16];
    RandomBytes(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string Sha256Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // EVP_Digest sets size to 32 for SHA-256, so the hex is 64 digits.
    if (EVP_Digest(text.data(), text.size(), digest, &size, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return Hex(digest, size);
}

}  // namespace velmora::service
