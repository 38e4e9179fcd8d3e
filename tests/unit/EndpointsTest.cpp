#include <gtest/gtest.h>

#include <map>
#include <string>

#include "protocol/Url.h"
#include "shell/Constants.h"
#include "shell/Endpoints.h"

namespace velmora {
namespace {

Endpoints With(const std::map<std::string, std::string>& variables) {
    return EndpointsFromEnvironment([&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    });
}

TEST(Endpoints, DefaultHostWithTheFixedPorts) {
    const Endpoints endpoints = With({});
    EXPECT_EQ(endpoints.PrimaryServerUrl, "http://127.0.0.1:9523/");
    EXPECT_EQ(endpoints.FileServerUrl, "http://127.0.0.1:222/");
    const std::string login = endpoints.PrimaryServerUrl + "denglu.php";
    EXPECT_EQ(UrlPort(login), 9523);
    EXPECT_EQ(UrlObject(login), "/denglu.php");
    EXPECT_EQ(UrlHost(endpoints.FileServerUrl + "zb_user01.a", false), UrlHost(login, false));
}

TEST(Endpoints, OneHostServesBothBaseUrls) {
    const Endpoints endpoints = With({{"VELMORA_SERVER", "pay.example"}});
    EXPECT_EQ(endpoints.PrimaryServerUrl, "http://pay.example:9523/");
    EXPECT_EQ(endpoints.FileServerUrl, "http://pay.example:222/");
    EXPECT_EQ(endpoints.OutsideUrl, "http://pay.example:9580/");
}

TEST(Endpoints, WholeUrlsOverrideAndAlwaysEndInASlash) {
    const Endpoints endpoints = With({{"VELMORA_SERVER", "h"},
                                      {"VELMORA_PRIMARY_URL", "http://127.0.0.1:19523"},
                                      {"VELMORA_FILE_URL", "http://127.0.0.1:10222/"},
                                      {"VELMORA_OUTSIDE_URL", "http://o:1/"},
                                      {"VELMORA_WEB_URL", "http://w:2"}});
    EXPECT_EQ(endpoints.PrimaryServerUrl, "http://127.0.0.1:19523/");
    EXPECT_EQ(endpoints.FileServerUrl, "http://127.0.0.1:10222/");
    EXPECT_EQ(endpoints.OutsideUrl, "http://o:1/");
    EXPECT_EQ(endpoints.WebUrl, "http://w:2/");
}

TEST(Constants, VersionAndLevelFees) {
    EXPECT_EQ(ClientVersion, "2.35");
    EXPECT_DOUBLE_EQ(ProfessionalFee, 990);
    EXPECT_DOUBLE_EQ(EnterpriseStandardFee, 2590);
    EXPECT_DOUBLE_EQ(EnterpriseCustomFee, 3490);
    EXPECT_DOUBLE_EQ(EnterpriseFlagshipFee, 4990);
}

}  // namespace
}  // namespace velmora
