#include "protocol/Url.h"

#include <algorithm>
#include <charconv>

namespace velmora {
namespace {

constexpr std::string_view kScheme = "http://";

std::size_t HostStart(std::string_view url) {
    const std::size_t scheme = url.find(kScheme);
    return scheme == std::string_view::npos ? 0 : scheme + kScheme.size();
}

}  // namespace

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower;
}

std::string UrlHost(std::string_view url, bool keepPort) {
    const std::size_t start = HostStart(url);
    std::string_view host = url.substr(start);
    host = host.substr(0, host.find('/'));
    if (!keepPort) {
        host = host.substr(0, host.find(':'));
    }
    return AsciiLower(host);
}

int UrlPort(std::string_view url) {
    const std::string host = UrlHost(url, true);
    const std::size_t colon = host.find(':');
    if (colon == std::string::npos) {
        return 80;
    }
    const std::string_view digits = std::string_view(host).substr(colon + 1);
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) {
        return 0;
    }
    return port;
}

std::string UrlObject(std::string_view url) {
    // The host is looked for where it starts, so a host that also appears in the scheme
    // ("http") is not mistaken for it.
    const std::size_t start = HostStart(url);
    const std::string host = UrlHost(url, false);
    const std::size_t at = AsciiLower(url).find(host, start);
    const std::size_t slash = at == std::string::npos ? std::string_view::npos : url.find('/', at);
    if (slash == std::string_view::npos) {
        return "/";
    }
    return std::string(url.substr(slash));
}

}  // namespace velmora
