#include "protocol/Message.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "protocol/Gbk.h"

namespace velmora {
namespace {

// MD5 looked up once: OpenSSL otherwise looks the algorithm up again for every digest, which
// costs more than hashing a request. Kept for the process's life.
const EVP_MD* Md5() {
    static const EVP_MD* md5 = [] {
        const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
        return fetched != nullptr ? fetched : EVP_md5();
    }();
    return md5;
}

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, Md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

std::string RemoveSeparators(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(FieldSeparator); at != std::string_view::npos;
         at = text.find(FieldSeparator, start)) {
        joined.append(text.substr(start, at - start));
        start = at + FieldSeparator.size();
    }
    joined.append(text.substr(start));
    return joined;
}

std::optional<std::string> JoinFields(const std::vector<std::string>& fields) {
    std::string message(RequestPrefix);
    for (const std::string& field : fields) {
        if (FieldCarriesSeparator(field)) {
            return std::nullopt;
        }
        message.append(FieldSeparator);
        message.append(field);
    }
    return message;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string SignRequest(std::string_view message) {
    // In UTF-8, as in GBK, none of the separator's bytes can stand inside a multi-byte
    // character, so removing separators here is the same as removing them from the wire text.
    return Md5Hex(RemoveSeparators(message));
}

bool FieldCarriesSeparator(std::string_view field) {
    return field.find(FieldSeparator) != std::string_view::npos;
}

std::optional<std::string> BuildServerRequest(const std::vector<std::string>& fields) {
    std::optional<std::string> message = JoinFields(fields);
    if (!message) {
        return std::nullopt;
    }
    // Sign what the service will read back: a character GBK cannot hold goes out as "?", and
    // the signature must agree with that.
    std::string wire = Utf8ToGbk(*message);
    const std::string signature = SignRequest(GbkToUtf8(wire));
    wire.append(FieldSeparator);
    wire.append(signature);
    return wire;
}

std::optional<std::string> BuildUnsignedRequest(const std::vector<std::string>& fields) {
    std::optional<std::string> message = JoinFields(fields);
    if (!message) {
        return std::nullopt;
    }
    return Utf8ToGbk(*message);
}

namespace {

// GBK's lead bytes are 0x81 to 0xFE. The conversion reads 0x80 as "€" and 0xFF as a byte that
// does not convert, each on its own: taking either for the first of two bytes would hide a
// separator right behind it that the converted text shows.
bool StartsDoubleByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

}  // namespace

std::vector<std::string_view> SplitFields(std::string_view gbk, bool keepEmptyLast) {
    std::vector<std::string_view> fields;
    std::size_t fieldStart = 0;
    std::size_t i = 0;
    while (i < gbk.size()) {
        if (StartsDoubleByte(static_cast<unsigned char>(gbk[i]))) {
            i += 2;  // a double-byte character: its second byte is never a separator's start
            continue;
        }
        if (gbk.compare(i, FieldSeparator.size(), FieldSeparator) == 0) {
            fields.push_back(gbk.substr(fieldStart, i - fieldStart));
            i += FieldSeparator.size();
            fieldStart = i;
            continue;
        }
        ++i;
    }
    if (fieldStart < gbk.size() || (keepEmptyLast && !gbk.empty())) {
        fields.push_back(gbk.substr(std::min(fieldStart, gbk.size())));
    }
    return fields;
}

std::vector<std::string> SplitResponse(std::string_view gbk) {
    const std::vector<std::string_view> views = SplitFields(gbk, false);
    return std::vector<std::string>(views.begin(), views.end());
}

bool FlagFromText(std::string_view text) {
    return text == "1";
}

int CountFromText(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return value;
}

}  // namespace velmora
