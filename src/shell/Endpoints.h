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

// The client's configuration file, so that a client started from a menu needs no shell:
// $XDG_CONFIG_HOME/velmora/velmora.conf (an absolute XDG_CONFIG_HOME only), else
// $HOME/.config/velmora/velmora.conf; empty when neither variable is set.
std::string ConfigurationFilePath(const EnvironmentLookup& lookup);

// The endpoints from the environment layered over the configuration file. The file is INI text;
// its section [service] has one key per variable: `server` (VELMORA_SERVER), `primary_url`,
// `file_url`, `outside_url` and `web_url` (VELMORA_PRIMARY_URL …). Key by key, a variable that is
// set and not empty wins over the file's key, which wins over the built-in default. Lines are
// `key = value` (spaces around both trimmed, one pair of double quotes around the value removed);
// lines starting with '#' or ';', other sections, unknown keys and lines without '=' are
// ignored; a missing or unreadable file counts as empty. Values are taken as they stand, as the
// environment's are: a wrong address shows as a network failure at the first exchange.
Endpoints EndpointsFromConfiguration(const EnvironmentLookup& lookup,
                                     const std::string& configurationFile);
// The process's environment over its configuration file.
Endpoints EndpointsFromConfiguration();

}  // namespace velmora
