#include "shell/Endpoints.h"

#include <cstdlib>

#include "shell/Constants.h"

namespace velmora {
namespace {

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

void Override(std::string& url, const EnvironmentLookup& lookup, const char* name) {
    const std::string value = Value(lookup, name);
    if (!value.empty()) {
        url = WithTrailingSlash(value);
    }
}

}  // namespace

Endpoints EndpointsFromEnvironment(const EnvironmentLookup& lookup) {
    std::string host = Value(lookup, "VELMORA_SERVER");
    if (host.empty()) {
        host = DefaultServerHost;
    }
    Endpoints endpoints{BaseUrl(host, ScriptPort), BaseUrl(host, FilePort),
                        BaseUrl(host, OutsidePort), BaseUrl(host, OutsidePort)};
    Override(endpoints.PrimaryServerUrl, lookup, "VELMORA_PRIMARY_URL");
    Override(endpoints.FileServerUrl, lookup, "VELMORA_FILE_URL");
    Override(endpoints.OutsideUrl, lookup, "VELMORA_OUTSIDE_URL");
    Override(endpoints.WebUrl, lookup, "VELMORA_WEB_URL");
    return endpoints;
}

Endpoints EndpointsFromEnvironment() {
    return EndpointsFromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace velmora
