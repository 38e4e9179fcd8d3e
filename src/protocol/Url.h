#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The parts of an "http://host[:port]/path?query" address, as the transport uses them.

// The host in lower case, with its ":" and port when `keepPort` is set.
std::string UrlHost(std::string_view url, bool keepPort);
// The port after the host's ":", or 80 without one; 0 when the port is not a number in range.
int UrlPort(std::string_view url);
// ASCII letters in lower case, every other byte unchanged (hosts and header names).
std::string AsciiLower(std::string_view text);
// The path and query to request: from the first "/" after the host to the end; "/" without one.
std::string UrlObject(std::string_view url);

}  // namespace velmora
