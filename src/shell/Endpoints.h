#pragma once

#include <functional>
#include <string>

namespace velmora {

// Where the client finds the service. Every base URL ends with "/", so that a script or file
// name is appended directly.
struct Endpoints {
    std::string PrimaryServerUrl;  // the scripts: "http://" + host + ":9523/"
    std::string FileServerUrl;     // the avatar files: "http://" + host + ":222/"
    std::string OutsideUrl;        // the outside services and the tools site
    std::string WebUrl;            // the service's web site (agreement pages)
};

// The service host built in when nothing else is configured.
inline constexpr const char* DefaultServerHost = "127.0.0.1";

// The endpoints from the environment: VELMORA_SERVER sets the host of both base URLs (fixed
// ports); VELMORA_PRIMARY_URL, VELMORA_FILE_URL, VELMORA_OUTSIDE_URL and VELMORA_WEB_URL
// override a whole base URL each. `lookup` reads one variable (nullptr when unset).
using EnvironmentLookup = std::function<const char*(const char*)>;
Endpoints EndpointsFromEnvironment(const EnvironmentLookup& lookup);
Endpoints EndpointsFromEnvironment();

}  // namespace velmora
