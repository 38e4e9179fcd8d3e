/*
 * Builds the service endpoints from environment variables and, optionally, an INI configuration
 * file. EndpointsFromEnvironment takes a host (VELMORA_SERVER or the built-in default), makes four
 * base URLs on fixed ports, then lets one variable per URL replace that whole URL.
 * EndpointsFromConfiguration reads section [service] of the file once into a map and gives
 * EndpointsFromEnvironment a lookup that falls back to that map key by key. ConfigurationFilePath
 * chooses the file from XDG_CONFIG_HOME or HOME.
 */
#include "shell/Endpoints.h"

#include <cstdlib>
#include <fstream>
#include <map>

#include "shell/Constants.h"

namespace velmora {
namespace {

// Turns an unset variable (nullptr) into an empty string, so callers treat unset and empty alike.
std::string Value(const EnvironmentLookup& lookup, const char* name) {
    const char* value = lookup(name);
    return value != nullptr ? std::string(value) : std::string();
}

std::string BaseUrl(const std::string& host, int port) {
    return "http://" + host + ":" + std::to_string(port) + "/";
}

std::string WithTrailingSlash(std::string url) {
    if (!url.empty() && url.back() != '/') {
        url.push_back('/');
    }
    return url;
}

// An unset or empty variable leaves the URL built from the host as it is.
void Override(std::string& url, const EnvironmentLookup& lookup, const char* name) {
    const std::string value = Value(lookup, name);
    if (!value.empty()) {
        url = WithTrailingSlash(value);
    }
}

// The configuration file's keys in section [service] and the variables they stand for.
const std::map<std::string, std::string> kFileKeys = {
    {"VELMORA_SERVER", "server"},     {"VELMORA_PRIMARY_URL", "primary_url"},
    {"VELMORA_FILE_URL", "file_url"}, {"VELMORA_OUTSIDE_URL", "outside_url"},
    {"VELMORA_WEB_URL", "web_url"},
};

// Whitespace-only text gives an empty string; "  a b \r" gives "a b".
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The keys of section [service], by key name.
std::map<std::string, std::string> ServiceSection(const std::string& path) {
    std::map<std::string, std::string> keys;
    std::ifstream file(path);
    std::string line;
    std::string section;
    bool first = true;
    while (std::getline(file, line)) {
        // Only the first line can start with a UTF-8 byte order mark; it is removed before
        // trimming, so a "[service]" header on that line is still recognised.
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) {
            line.erase(0, 3);  // a byte order mark
        }
        first = false;
        line = Trimmed(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') {
            continue;
        }
        // Section names are trimmed, so "[ service ]" counts; lines before any header have an
        // empty section and are skipped below.
        if (line.front() == '[' && line.back() == ']') {
            section = Trimmed(line.substr(1, line.size() - 2));
            continue;
        }
        const auto equals = line.find('=');
        if (section != "service" || equals == std::string::npos) {
            continue;
        }
        std::string value = Trimmed(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        // A repeated key keeps the value of its last line.
        keys[Trimmed(line.substr(0, equals))] = value;
    }
    return keys;
}

}  // namespace

Endpoints EndpointsFromEnvironment(const EnvironmentLookup& lookup) {
    std::string host = Value(lookup, "VELMORA_SERVER");
    if (host.empty()) {
        host = DefaultServerHost;
    }
    // By default the outside services and the web site share the outside port.
    Endpoints endpoints{BaseUrl(host, ScriptPort), BaseUrl(host, FilePort),
                        BaseUrl(host, OutsidePort), BaseUrl(host, OutsidePort)};
    // The overrides come after the host, so a whole-URL variable wins over VELMORA_SERVER for its
    // URL.
    Override(endpoints.PrimaryServerUrl, lookup, "VELMORA_PRIMARY_URL");
    Override(endpoints.FileServerUrl, lookup, "VELMORA_FILE_URL");
    Override(endpoints.OutsideUrl, lookup, "VELMORA_OUTSIDE_URL");
    Override(endpoints.WebUrl, lookup, "VELMORA_WEB_URL");
    return endpoints;
}

Endpoints EndpointsFromEnvironment() {
    return EndpointsFromEnvironment([](const char* name) { return std::getenv(name); });
}

std::string ConfigurationFilePath(const EnvironmentLookup& lookup) {
    const std::string configHome = Value(lookup, "XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and HOME is used instead.
    if (!configHome.empty() && configHome.front() == '/') {
        return configHome + "/velmora/velmora.conf";
    }
    const std::string home = Value(lookup, "HOME");
    return home.empty() ? std::string() : home + "/.config/velmora/velmora.conf";
}

Endpoints EndpointsFromConfiguration(const EnvironmentLookup& lookup,
                                     const std::string& configurationFile) {
    // With no path, no file is opened and every lookup falls back to the variables alone.
    const std::map<std::string, std::string> fileKeys = configurationFile.empty()
                                                            ? std::map<std::string, std::string>()
                                                            : ServiceSection(configurationFile);
    // The returned pointers point into `fileKeys`' strings; they stay valid because `fileKeys`
    // lives until EndpointsFromEnvironment returns, and it copies each value into a std::string.
    return EndpointsFromEnvironment([&](const char* name) -> const char* {
        const char* variable = lookup(name);
        // A variable set to the empty string falls through to the file's key.
        if (variable != nullptr && *variable != '\0') {
            return variable;
        }
        const auto key = kFileKeys.find(name);
        if (key == kFileKeys.end()) {
            // A name with no file key gets the variable's own answer, which may be nullptr or
            // empty.
            return variable;
        }
        const auto value = fileKeys.find(key->second);
        return value == fileKeys.end() ? nullptr : value->second.c_str();
    });
}

Endpoints EndpointsFromConfiguration() {
    // The same lookup finds the configuration file and reads the variables.
    const EnvironmentLookup environment = [](const char* name) { return std::getenv(name); };
    return EndpointsFromConfiguration(environment, ConfigurationFilePath(environment));
}

}  // namespace velmora
