#include "protocol/Url.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace velmora {
namespace {

struct UrlDeleter {
    void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// The flags libcurl reads CURLOPT_URL with: a missing scheme is guessed from the host ("http"
// for all but a few well-known host names), and a scheme it does not serve still parses (the
// transport refuses it by name).
constexpr unsigned int kReadFlags = CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME;

// One part of the address; no value when the address has none.
std::optional<std::string> Part(CURLU* handle, CURLUPart part, unsigned int flags = 0) {
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, flags) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    std::string value(text);
    curl_free(text);
    return value;
}

int PortNumber(const std::string& digits) {
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port < 0 ||
        port > 65535) {
        return 0;
    }
    return port;
}

}  // namespace

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower;
}

std::optional<UrlParts> ReadUrl(std::string_view url) {
    // libcurl takes the address as C text: a zero byte would end it early.
    if (url.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    UrlHandle handle(curl_url());
    if (!handle ||
        curl_url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), kReadFlags) !=
            CURLUE_OK) {
        return std::nullopt;
    }
    std::optional<std::string> scheme = Part(handle.get(), CURLUPART_SCHEME);
    std::optional<std::string> host = Part(handle.get(), CURLUPART_HOST);
    const std::optional<std::string> port =
        Part(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || host->empty() || !port) {
        return std::nullopt;
    }
    UrlParts parts;
    parts.scheme = AsciiLower(*scheme);
    parts.host = AsciiLower(*host);
    parts.port = Part(handle.get(), CURLUPART_PORT).value_or("");
    parts.portNumber = PortNumber(*port);
    parts.object = Part(handle.get(), CURLUPART_PATH).value_or(std::string());
    if (parts.object.empty()) {
        parts.object.push_back('/');
    }
    if (const std::optional<std::string> query = Part(handle.get(), CURLUPART_QUERY);
        query && !query->empty()) {
        parts.object.append("?").append(*query);
    }
    // The connection goes to the lower-case host; everything else stays as libcurl read it
    // (a new host forgets an IPv6 address's zone, so the zone is set again).
    const std::optional<std::string> zone = Part(handle.get(), CURLUPART_ZONEID);
    if (curl_url_set(handle.get(), CURLUPART_HOST, parts.host.c_str(), 0) != CURLUE_OK ||
        (zone && curl_url_set(handle.get(), CURLUPART_ZONEID, zone->c_str(), 0) != CURLUE_OK)) {
        return std::nullopt;
    }
    parts.target = Part(handle.get(), CURLUPART_URL).value_or("");
    if (parts.target.empty()) {
        return std::nullopt;
    }
    return parts;
}

std::string UrlHost(std::string_view url, bool keepPort) {
    const std::optional<UrlParts> parts = ReadUrl(url);
    if (!parts) {
        return {};
    }
    return keepPort && !parts->port.empty() ? parts->host + ":" + parts->port : parts->host;
}

int UrlPort(std::string_view url) {
    const std::optional<UrlParts> parts = ReadUrl(url);
    return parts ? parts->portNumber : 0;
}

std::string UrlObject(std::string_view url) {
    const std::optional<UrlParts> parts = ReadUrl(url);
    return parts ? parts->object : std::string("/");
}

}  // namespace velmora
