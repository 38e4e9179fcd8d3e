#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// An address as libcurl itself reads it: its own URL parser, with "http" taken for an address
// that names no scheme, as the transport's exchanges read it too. So "https://", user info
// ("user:password@host"), IPv6 hosts ("http://[::1]:9523/"), and ports are read the one way.
struct UrlParts {
    std::string scheme;  // lower case: "http", "https"
    std::string host;    // lower case; an IPv6 address keeps its brackets ("[::1]")
    std::string port;    // the port as the address names it ("9523"), empty when it names none
    int portNumber = 0;  // the port to connect to: the named one, else the scheme's (80, 443)
    std::string object;  // the path and query to request: "/a/b.do?x=1"; "/" at least
    std::string target;  // the whole address for libcurl, with the host in lower case
};

// The parts of an address; no value when libcurl cannot read it (a port that is not a number
// from 0 to 65535, a blank or a control character, an unclosed "[", no host at all).
std::optional<UrlParts> ReadUrl(std::string_view url);

// The host in lower case, with its ":" and port when `keepPort` is set and the address names a
// port; empty when the address cannot be read.
std::string UrlHost(std::string_view url, bool keepPort);
// The port to connect to: the one the address names, else 80 for http and 443 for https; 0 when
// the address cannot be read or names port 0.
int UrlPort(std::string_view url);
// ASCII letters in lower case, every other byte unchanged (hosts and header names).
std::string AsciiLower(std::string_view text);
// The path and query to request ("/" when the address names no path, or cannot be read).
std::string UrlObject(std::string_view url);

}  // namespace velmora
