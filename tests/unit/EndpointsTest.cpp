/*
 * Tests how the client's four base URLs are chosen: from environment variables read through a
 * lookup function, from a configuration file's [service] section layered under them, and from a
 * default host with fixed ports. The lookup is passed in as a callable, so each test supplies a
 * map instead of the real environment. Also checks where the configuration file is looked for, the
 * version the login sends and the level fees.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <map>
#include <string>

#include "protocol/Url.h"
#include "shell/Constants.h"
#include "shell/Endpoints.h"

namespace velmora {
namespace {

// Wraps a map as the environment lookup and returns null for absent names; the returned pointers
// stay valid because the map outlives the call.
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

// VELMORA_SERVER alone changes the host of every derived URL and keeps each fixed port, 9580 for
// the outside URL.
TEST(Endpoints, OneHostServesBothBaseUrls) {
    const Endpoints endpoints = With({{"VELMORA_SERVER", "pay.example"}});
    EXPECT_EQ(endpoints.PrimaryServerUrl, "http://pay.example:9523/");
    EXPECT_EQ(endpoints.FileServerUrl, "http://pay.example:222/");
    EXPECT_EQ(endpoints.OutsideUrl, "http://pay.example:9580/");
}

// Whole-URL variables replace the derived ones, and a missing trailing slash is added, so
// appending a path such as denglu.php cannot run into the port number.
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

// The client's configuration file under the environment.
class ConfigurationFile : public ::testing::Test {
protected:
    // Writes the text as raw bytes into the temporary folder, replacing any earlier file of that
    // name, and returns its path.
    std::string Write(const std::string& text) {
        const std::string path = folder.filePath(QStringLiteral("velmora.conf")).toStdString();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Uses the same map lookup as With, handed to EndpointsFromConfiguration together with a file
    // path.
    static Endpoints Layered(const std::map<std::string, std::string>& variables,
                             const std::string& file) {
        return EndpointsFromConfiguration(
            [&variables](const char* name) -> const char* {
                const auto found = variables.find(name);
                return found == variables.end() ? nullptr : found->second.c_str();
            },
            file);
    }
    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir folder;
};

// The four base URLs in one line, to compare two sets in one check.
std::string Urls(const Endpoints& e) {
    return e.PrimaryServerUrl + " " + e.FileServerUrl + " " + e.OutsideUrl + " " + e.WebUrl;
}

TEST_F(ConfigurationFile, TheServiceSectionStandsInForTheVariables) {
    // Keys count only inside [service]; the same keys in other sections are ignored, as are lines
    // starting with # or ;, unknown keys and lines without =. Values are trimmed and their quotes
    // dropped, across both CRLF and LF line ends.
    const std::string file = Write(
        "\xEF\xBB\xBF# the demo service on another machine\r\n"
        "[other]\nprimary_url=http://ignored:1/\n"
        "[service]\r\n"
        "  server = pay.example  \r\n"
        "file_url=\"http://files.example:9522\"\n"
        "; web_url=http://commented:2/\n"
        "colour=red\nno equals sign here\n"
        "[later]\noutside_url=http://ignored:3/\n");
    const Endpoints endpoints = Layered({}, file);
    // A file key acts exactly as its variable would: server and file_url here give the same four
    // URLs as VELMORA_SERVER and VELMORA_FILE_URL, and web_url is derived from the server on port
    // 9580.
    EXPECT_EQ(Urls(endpoints), Urls(With({{"VELMORA_SERVER", "pay.example"},
                                          {"VELMORA_FILE_URL", "http://files.example:9522"}})));
    EXPECT_EQ(endpoints.PrimaryServerUrl, "http://pay.example:9523/");
    EXPECT_EQ(endpoints.FileServerUrl, "http://files.example:9522/");
    EXPECT_EQ(endpoints.WebUrl, "http://pay.example:9580/");

    // When all four URL keys are set, each one gains a trailing slash, just as the variables do.
    const Endpoints whole = Layered({}, Write("[service]\nprimary_url=http://p:1\n"
                                              "file_url=http://f:2/\noutside_url=http://o:3\n"
                                              "web_url=http://w:4\n"));
    EXPECT_EQ(whole.PrimaryServerUrl, "http://p:1/");
    EXPECT_EQ(whole.FileServerUrl, "http://f:2/");
    EXPECT_EQ(whole.OutsideUrl, "http://o:3/");
    EXPECT_EQ(whole.WebUrl, "http://w:4/");
}

TEST_F(ConfigurationFile, EachVariableSetWinsOverItsKey) {
    const std::string file = Write(
        "[service]\nserver=file.example\nfile_url=http://file.example:1/\n"
        "web_url=http://file.example:2/\noutside_url=http://file.example:3/\n");
    // Variables win key by key, not as a whole: server and file_url come from the environment,
    // while outside_url and web_url, unset or empty there, come from the file.
    const Endpoints endpoints = Layered({{"VELMORA_SERVER", "env.example"},
                                         {"VELMORA_FILE_URL", "http://env.example:10222"},
                                         {"VELMORA_OUTSIDE_URL", ""}},
                                        file);
    EXPECT_EQ(endpoints.PrimaryServerUrl, "http://env.example:9523/");
    EXPECT_EQ(endpoints.FileServerUrl, "http://env.example:10222/");
    // An empty variable counts as unset, as it does without a file.
    EXPECT_EQ(endpoints.OutsideUrl, "http://file.example:3/");
    EXPECT_EQ(endpoints.WebUrl, "http://file.example:2/");
}

// A path that does not exist, an empty path and a directory each leave the result as if no file
// had been given.
TEST_F(ConfigurationFile, AMissingFileLeavesTheEnvironmentAndTheDefaults) {
    const std::map<std::string, std::string> variables = {{"VELMORA_SERVER", "env.example"}};
    const std::string missing = folder.filePath(QStringLiteral("none/velmora.conf")).toStdString();
    EXPECT_EQ(Urls(Layered(variables, missing)), Urls(With(variables)));
    EXPECT_EQ(Urls(Layered({}, missing)), Urls(With({})));
    EXPECT_EQ(Urls(Layered({}, "")), Urls(With({})));
    // A folder, not a file.
    EXPECT_EQ(Urls(Layered({}, folder.path().toStdString())), Urls(With({})));
}

TEST_F(ConfigurationFile, BadValuesAreTakenAsTheEnvironmentTakesThem) {
    // No value is checked on the way in, from either source: the first exchange fails instead.
    const std::string file =
        Write("[service]\nserver=\nprimary_url=not an address\nfile_url=ftp://x\n");
    const Endpoints endpoints = Layered({}, file);
    EXPECT_EQ(
        Urls(endpoints),
        Urls(With({{"VELMORA_PRIMARY_URL", "not an address"}, {"VELMORA_FILE_URL", "ftp://x"}})));
    // Even text that is no URL gains the trailing slash.
    EXPECT_EQ(endpoints.PrimaryServerUrl, "not an address/");
    EXPECT_EQ(endpoints.OutsideUrl, "http://127.0.0.1:9580/");  // an empty key is unset
}

// XDG_CONFIG_HOME is used only when it is set and absolute; otherwise the file lies under HOME's
// .config, and with neither variable there is no path at all.
TEST(ConfigurationFilePath, XdgConfigHomeThenHome) {
    auto path = [](const std::map<std::string, std::string>& variables) {
        return ConfigurationFilePath([&variables](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        });
    };
    EXPECT_EQ(path({{"XDG_CONFIG_HOME", "/x/config"}, {"HOME", "/home/u"}}),
              "/x/config/velmora/velmora.conf");
    EXPECT_EQ(path({{"HOME", "/home/u"}}), "/home/u/.config/velmora/velmora.conf");
    EXPECT_EQ(path({{"XDG_CONFIG_HOME", "relative"}, {"HOME", "/home/u"}}),
              "/home/u/.config/velmora/velmora.conf");
    EXPECT_EQ(path({{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}),
              "/home/u/.config/velmora/velmora.conf");
    EXPECT_EQ(path({}), "");
}

TEST(Constants, VersionAndLevelFees) {
    // The version the login sends, generated from CMakeLists.txt: the real service accepts only
    // the versions it knows, so a new one there is a deliberate change here too.
    EXPECT_EQ(ClientVersion, "2.35");
    // The upgrade prices tested in AccountStateTest are differences of these same fees.
    EXPECT_EQ(ProfessionalFee, 990_yuan);
    EXPECT_EQ(EnterpriseStandardFee, 2590_yuan);
    EXPECT_EQ(EnterpriseCustomFee, 3490_yuan);
    EXPECT_EQ(EnterpriseFlagshipFee, 4990_yuan);
    EXPECT_EQ(VerificationFee, 2_yuan);
}

}  // namespace
}  // namespace velmora
