// The command line that scripts and tests rely on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "server/ServiceOptions.h"

namespace velmora::service::testing {
namespace {

// Takes the arguments by value so each test can pass a braced list straight in; on failure the
// parser leaves a message in `error`, and a `nullopt` with an empty message means `--help` (see
// the end of BadArgumentsAreNamed).
std::optional<ServiceOptions> Parse(std::vector<std::string> arguments, std::string& error) {
    return ParseServiceOptions(arguments, error);
}

// Only `--db` is given, so every other field shows its default. Port, file port and outside port
// are fixed numbers here, and port 0 must be asked for (EveryOptionIsRead).
TEST(OptionsTest, DefaultsAreLoopbackAndTheFixedPorts) {
    std::string error;
    const std::optional<ServiceOptions> options = Parse({"--db", ":memory:"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->host, "127.0.0.1");
    EXPECT_EQ(options->port, 9523);
    EXPECT_EQ(options->filePort, 222);
    EXPECT_EQ(options->outsidePort, 9580);
    EXPECT_EQ(options->outboxFile, "");
    EXPECT_TRUE(options->seedDemoData);
    EXPECT_EQ(options->orderCompletionSeconds, 5);
    EXPECT_TRUE(options->completeOrdersInBackground);
    EXPECT_TRUE(options->maintenanceChannels.empty());
    // `tls()` is false with neither certificate nor key. It turns true only when both are set,
    // since either one alone is refused below.
    EXPECT_FALSE(options->tls());
    EXPECT_EQ(options->guesses.perAccount, 5);
    EXPECT_EQ(options->guesses.perAddress, 20);
    EXPECT_EQ(options->guesses.lockSeconds, 900);
    EXPECT_EQ(options->codes.smsPerMinute, 10);
    EXPECT_EQ(options->codes.picturesPerMinute, 60);
}

// Each option appears once, except `--delay` and `--maintenance-channel`, which appear twice to
// show that repeats add up rather than replace. Port 0 is accepted, while 65536 is refused, so the
// valid range starts at 0.
TEST(OptionsTest, EveryOptionIsRead) {
    std::string error;
    const std::optional<ServiceOptions> options = Parse({"--host",
                                                         "127.0.0.2",
                                                         "--port",
                                                         "0",
                                                         "--file-port",
                                                         "9522",
                                                         "--outside-port",
                                                         "19580",
                                                         "--db",
                                                         "/tmp/x.db",
                                                         "--outbox",
                                                         "/tmp/sms.txt",
                                                         "--no-demo",
                                                         "--delay",
                                                         "qiandao.php=3000",
                                                         "--delay",
                                                         "shuaxin.php=0",
                                                         "--drop-answer",
                                                         "chongzhijiekou.php",
                                                         "--log-requests",
                                                         "--complete-after",
                                                         "0",
                                                         "--maintenance-channel",
                                                         "weixin",
                                                         "--maintenance-channel",
                                                         "kuaijie",
                                                         "--guess-limit",
                                                         "3",
                                                         "--address-guess-limit",
                                                         "40",
                                                         "--guess-lock",
                                                         "60",
                                                         "--sms-per-minute",
                                                         "2",
                                                         "--pictures-per-minute",
                                                         "7",
                                                         "--tls-cert",
                                                         "/tmp/service.crt",
                                                         "--tls-key",
                                                         "/tmp/service.key"},
                                                        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->host, "127.0.0.2");
    EXPECT_EQ(options->port, 0);
    EXPECT_EQ(options->filePort, 9522);
    EXPECT_EQ(options->outsidePort, 19580);
    EXPECT_EQ(options->database, "/tmp/x.db");
    EXPECT_EQ(options->outboxFile, "/tmp/sms.txt");
    EXPECT_FALSE(options->seedDemoData);
    // Each `--delay` is `script=milliseconds` and becomes one map entry. 0 is a valid delay, but a
    // negative number, a unit suffix, a missing name or a missing `=` are each refused.
    EXPECT_EQ(options->answerDelaysMs,
              (std::map<std::string, int>{{"qiandao.php", 3000}, {"shuaxin.php", 0}}));
    // `--drop-answer` keeps a script name ending in `.php`. A name without that ending, or with
    // nothing before it, is refused.
    EXPECT_EQ(options->droppedAnswers, (std::set<std::string, std::less<>>{"chongzhijiekou.php"}));
    EXPECT_TRUE(options->logRequests);
    // `--complete-after 0` is accepted. With the refusals of -1 and 86401, this bounds the value
    // to 0..86400 seconds.
    EXPECT_EQ(options->orderCompletionSeconds, 0);
    // Both sets are ordered, so the channels compare equal whatever order they were given in.
    // Names are matched exactly: "WEIXIN" and unknown names are refused.
    EXPECT_EQ(options->maintenanceChannels,
              (std::set<std::string, std::less<>>{"kuaijie", "weixin"}));
    EXPECT_EQ(options->tlsCertificate, "/tmp/service.crt");
    EXPECT_EQ(options->tlsKey, "/tmp/service.key");
    EXPECT_TRUE(options->tls());
    EXPECT_EQ(options->guesses.perAccount, 3);
    EXPECT_EQ(options->guesses.perAddress, 40);
    EXPECT_EQ(options->guesses.lockSeconds, 60);
    EXPECT_EQ(options->codes.smsPerMinute, 2);
    EXPECT_EQ(options->codes.picturesPerMinute, 7);
}

// Each case is parsed alone and must both fail and leave a message. `arguments[0]` tags the
// failure so a broken case can be found in the output. The cases cover a missing value, an
// out-of-range value, a non-numeric value, an unknown option, a stray word, and a TLS half without
// its partner.
TEST(OptionsTest, BadArgumentsAreNamed) {
    const std::vector<std::vector<std::string>> cases = {
        {"--port", "65536"},
        {"--port", "-1"},
        {"--port", "80x"},
        {"--file-port"},
        {"--db", ""},
        {"--color", "red"},
        {"stray"},
        {"--delay", "qiandao.php"},
        {"--delay", "=5"},
        {"--delay", "qiandao.php=-1"},
        {"--delay", "qiandao.php=2s"},
        {"--drop-answer", "chongzhijiekou"},
        {"--drop-answer", ".php"},
        {"--drop-answer"},
        {"--complete-after", "-1"},
        {"--complete-after", "86401"},
        {"--complete-after", "5s"},
        {"--complete-after"},
        {"--maintenance-channel", "paypal"},
        {"--maintenance-channel", "WEIXIN"},
        {"--maintenance-channel"},
        {"--tls-cert", "/tmp/service.crt"},  // without its key
        {"--tls-key", "/tmp/service.key"},   // without its certificate
        {"--tls-cert", "", "--tls-key", "/tmp/service.key"},
        {"--tls-cert"},
        {"--guess-limit", "0"},
        {"--guess-limit", "five"},
        {"--address-guess-limit", "-3"},
        {"--guess-lock", "0"},
        {"--guess-lock", "86401"},
        {"--sms-per-minute", "0"},
        {"--pictures-per-minute", ""},
    };
    for (const auto& arguments : cases) {
        std::string error;
        EXPECT_FALSE(Parse(arguments, error)) << arguments[0];
        EXPECT_FALSE(error.empty()) << arguments[0];
    }
    // `--help` is the one input that yields no options yet leaves `error` empty, which lets a
    // caller tell a help request from a mistake.
    std::string error;
    EXPECT_FALSE(Parse({"--help"}, error));
    EXPECT_TRUE(error.empty());
}

// Points `XDG_DATA_HOME` at a temporary folder and checks that the default path is
// `<folder>/velmora/service.db`. Calling `DefaultDatabasePath` must leave the `velmora` folder in
// place with owner-only read, write and execute, and nothing for group or others.
TEST(OptionsTest, DefaultDatabaseLivesInTheDataFolder) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied because a later `setenv` may overwrite the string `getenv` returned.
    const std::string savedValue = saved != nullptr ? saved : "";
    const std::string folder = ::testing::TempDir() + "velmora-options-test";
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    EXPECT_EQ(DefaultDatabasePath(), folder + "/velmora/service.db");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/velmora"));
    // Made for the database alone.
    EXPECT_EQ(std::filesystem::status(folder + "/velmora").permissions(),
              std::filesystem::perms::owner_all);
    // The checks above are EXPECTs, not ASSERTs, so this cleanup and the restore always run.
    // Unsetting, rather than setting an empty value, brings back an environment that had no such
    // variable.
    std::filesystem::remove_all(folder);
    if (saved != nullptr) {
        setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace velmora::service::testing
