/*
 * Turns the service's command-line arguments into ServiceOptions, checking each value against a
 * fixed range, and also supplies the usage text and the default database path. ParseServiceOptions
 * walks the arguments once: two flags stand alone, and every other name takes the next argument as
 * its value and passes it to a small reader for ports, delays, seconds, counts or channels. Each
 * reader writes its option only when the value is valid. After the loop, the parser checks that
 * the TLS certificate and key were given together, then fills in the default database path, which
 * may create a private folder.
 */
#include "server/ServiceOptions.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace velmora::service {
namespace {

// from_chars must consume the whole text, so "80x" stops at 'x' and is refused. "-1" parses but
// fails the range check, and a number too large for int gives an error. 0 is accepted and makes
// Bind pick any free port.
bool ReadPort(const std::string& text, int& port) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > 65535) {
        return false;
    }
    port = value;
    return true;
}

// "script.php=MS", MS from 0 to 600000.
bool ReadDelay(const std::string& text, std::map<std::string, int>& delays) {
    // The script name before the first '=' must not be empty. With "a.php=1=2" the milliseconds
    // text is "1=2", where from_chars stops at the second '=' and the value is refused.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        return false;
    }
    const std::string script = text.substr(0, equals);
    const std::string ms = text.substr(equals + 1);
    int value = -1;
    const auto [end, error] = std::from_chars(ms.data(), ms.data() + ms.size(), value);
    if (ms.empty() || error != std::errc() || end != ms.data() + ms.size() || value < 0 ||
        value > 600000) {
        return false;
    }
    // A repeated --delay for the same script replaces the earlier delay.
    delays[script] = value;
    return true;
}

// Whole seconds from 0 to a day.
bool ReadSeconds(const std::string& text, int& seconds) {
    // 0 is accepted here. --guess-lock adds its own check that the value is above zero.
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0 ||
        value > 86400) {
        return false;
    }
    seconds = value;
    return true;
}

// A count from 1 to 1000000.
bool ReadCount(const std::string& text, int& count) {
    // Counts start at 1, so a limit or rate of zero is refused.
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > 1000000) {
        return false;
    }
    count = value;
    return true;
}

// One of the top-up channels the client offers.
bool IsTopUpChannel(const std::string& text) {
    // Matching is exact and case-sensitive: "QQ" or "weixin " is not a channel.
    for (const char* channel : {"kuaijie", "qq", "zhifubao", "weixin", "xinyongka"}) {
        if (text == channel) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string DefaultDatabasePath() {
    std::filesystem::path base;
    // An empty XDG_DATA_HOME counts as unset. With neither variable set, the folder goes under the
    // working directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    const std::filesystem::path folder = base / "velmora";
    std::error_code ignored;
    // Made for the service's database alone: its owner's.
    if (std::filesystem::create_directories(folder, ignored)) {
        // replace leaves exactly owner read, write and execute (0700), dropping whatever the umask
        // allowed.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
    }
    return (folder / "service.db").string();
}

std::string ServiceUsage() {
    return "usage: velmora-service [options]\n"
           "  --host HOST          address to listen on (default 127.0.0.1)\n"
           "  --port N             port of the scripts (default 9523; 0 = any free port)\n"
           "  --file-port N        port of the avatar files (default 222)\n"
           "  --outside-port N     port of the outside services and web pages (default 9580)\n"
           "  --db PATH            database file, or :memory: (default under the data folder)\n"
           "  --outbox FILE        also append every outgoing SMS to FILE, one per line\n"
           "  --no-demo            do not create the demo accounts in an empty database\n"
           "  --delay SCRIPT=MS    answer SCRIPT (e.g. qiandao.php) only after MS milliseconds,\n"
           "                       as a slow service would (for tests; may be repeated)\n"
           "  --drop-answer SCRIPT run SCRIPT, then close the connection without answering, as\n"
           "                       a lost connection would (for tests; may be repeated)\n"
           "  --log-requests       print a line when a script request arrives and when it is\n"
           "                       answered (the script's name only, never its fields)\n"
           "  --complete-after S   complete recharge orders S seconds after they are submitted\n"
           "                       (default 5; 0 to 86400)\n"
           "  --maintenance-channel CHANNEL\n"
           "                       answer top-ups through CHANNEL (kuaijie, qq, zhifubao,\n"
           "                       weixin, xinyongka) with \"维护\"; may be repeated\n"
           "  --guess-limit N      wrong passwords an account may send before it is locked\n"
           "                       (default 5)\n"
           "  --address-guess-limit N\n"
           "                       wrong passwords one client address may send (default 20)\n"
           "  --guess-lock S       the first lock in seconds, doubled for each next one up to\n"
           "                       a day (default 900)\n"
           "  --sms-per-minute N   registration SMS codes the service sends in a minute\n"
           "                       (default 10)\n"
           "  --pictures-per-minute N\n"
           "                       recovery picture codes it draws in a minute (default 60)\n"
           "  --tls-cert FILE      serve HTTPS on every port with this certificate (PEM)\n"
           "  --tls-key FILE       and its private key (PEM); the two go together\n";
}

std::optional<ServiceOptions> ParseServiceOptions(const std::vector<std::string>& arguments,
                                                  std::string& error) {
    ServiceOptions options;
    error.clear();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Returns nullopt with `error` still empty, which is how a caller tells a help request
        // from a refused argument.
        if (name == "--help" || name == "-h") {
            return std::nullopt;
        }
        if (name == "--no-demo") {
            options.seedDemoData = false;
            continue;
        }
        if (name == "--log-requests") {
            options.logRequests = true;
            continue;
        }
        // Everything past the two flags needs a value. A lone last argument without "--" is
        // reported as unknown, not as missing its value.
        if (i + 1 >= arguments.size()) {
            error = name.starts_with("--") ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        // The ++i consumes the value, so it is never read as a name. The value is taken as it
        // stands even when it looks like an option: "--db --port" sets the database to "--port".
        const std::string& value = arguments[++i];
        bool ok = true;
        if (name == "--host") {
            options.host = value;
            ok = !value.empty();
        } else if (name == "--port") {
            ok = ReadPort(value, options.port);
        } else if (name == "--file-port") {
            ok = ReadPort(value, options.filePort);
        } else if (name == "--outside-port") {
            ok = ReadPort(value, options.outsidePort);
        } else if (name == "--db") {
            options.database = value;
            ok = !value.empty();
        } else if (name == "--delay") {
            ok = ReadDelay(value, options.answerDelaysMs);
        } else if (name == "--drop-answer") {
            // The value needs ".php" plus at least one more character, so ".php" alone is refused.
            // Duplicates collapse into one entry of the set.
            ok = value.ends_with(".php") && value.size() > 4;
            if (ok) {
                options.droppedAnswers.insert(value);
            }
        } else if (name == "--complete-after") {
            ok = ReadSeconds(value, options.orderCompletionSeconds);
        } else if (name == "--maintenance-channel") {
            ok = IsTopUpChannel(value);
            if (ok) {
                options.maintenanceChannels.insert(value);
            }
        } else if (name == "--guess-limit") {
            ok = ReadCount(value, options.guesses.perAccount);
        } else if (name == "--address-guess-limit") {
            ok = ReadCount(value, options.guesses.perAddress);
        } else if (name == "--guess-lock") {
            // Together with ReadSeconds, this limits the first lock to 1 through 86400 seconds.
            ok = ReadSeconds(value, options.guesses.lockSeconds) && options.guesses.lockSeconds > 0;
        } else if (name == "--sms-per-minute") {
            ok = ReadCount(value, options.codes.smsPerMinute);
        } else if (name == "--pictures-per-minute") {
            ok = ReadCount(value, options.codes.picturesPerMinute);
        } else if (name == "--outbox") {
            options.outboxFile = value;
        } else if (name == "--tls-cert") {
            options.tlsCertificate = value;
            ok = !value.empty();
        } else if (name == "--tls-key") {
            options.tlsKey = value;
            ok = !value.empty();
        } else {
            error = "unknown argument " + name;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    // Refused when exactly one of the two was given. Each one that was given has already been
    // checked to be non-empty.
    if (options.tlsCertificate.empty() != options.tlsKey.empty()) {
        error = "--tls-cert and --tls-key go together";
        return std::nullopt;
    }
    // The default is worked out only when --db was absent, so the data folder is created only in
    // that case.
    if (options.database.empty()) {
        options.database = DefaultDatabasePath();
    }
    return options;
}

}  // namespace velmora::service
