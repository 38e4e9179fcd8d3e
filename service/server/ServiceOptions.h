#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/GuessThrottle.h"

namespace velmora::service {

// What one listener allows a connection.
struct ListenerLimits {
    // The largest request body (room for an avatar upload), chunked or not.
    std::size_t maxBodyBytes = 4 * 1024 * 1024;
    // The request line and headers must have arrived this long after the connection was taken
    // (or after the previous answer on a kept-alive one).
    std::chrono::milliseconds headDeadline{10000};
    // The whole request, its body included, must have arrived this long after it began.
    std::chrono::milliseconds requestDeadline{30000};
    // Threads serving connections; a slow connection holds one until its deadline.
    int threads = 64;
    // Connections the kernel keeps waiting to be taken.
    int backlog = 512;
};

// Codes issued by the whole service in one minute: registration SMS codes (`zcyzm.php`) and
// recovery picture codes (`zhyzm.php`).
struct CodeLimits {
    int smsPerMinute = 10;
    int picturesPerMinute = 60;
};

// How the service runs. A port of 0 takes any free port (tests, a second copy).
struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 9523;         // the scripts
    int filePort = 222;      // the avatar files
    int outsidePort = 9580;  // the outside services, the tools site and the agreement pages
    std::string database;    // a file, or ":memory:"
    std::string outboxFile;  // where SMS messages are also appended; none when empty
    bool seedDemoData = true;
    // Scripts answered only after a pause, in milliseconds: a slow service, for tests.
    std::map<std::string, int> answerDelaysMs;
    // Scripts that run but whose connection is then closed without an answer: a connection lost
    // after the request was taken, for tests.
    std::set<std::string, std::less<>> droppedAnswers;
    // One console line when a script request arrives and one when it is answered (the script's
    // name only, never its fields).
    bool logRequests = false;
    // How long after its submission a recharge order is completed, in seconds.
    int orderCompletionSeconds = 5;
    // Whether a worker thread completes due orders and withdrawals while the service runs. Tests
    // turn it off and complete them themselves (Service::CompleteDueOrders,
    // Service::CompleteDueWithdrawals) on a clock they move.
    bool completeOrdersInBackground = true;
    // Top-up channels ("kuaijie", "qq", "zhifubao", "weixin", "xinyongka") under maintenance:
    // a top-up through one of them is answered "维护".
    std::set<std::string, std::less<>> maintenanceChannels;
    // TLS on every port (the scripts, the avatar files, the outside services) with this
    // certificate (PEM, the chain after it) and its private key (PEM); plain HTTP when empty.
    // Both or neither.
    std::string tlsCertificate;
    std::string tlsKey;

    ListenerLimits listener;
    GuessLimits guesses;
    CodeLimits codes;

    bool tls() const { return !tlsCertificate.empty(); }
};

// The database file used when none is given: $XDG_DATA_HOME/velmora/service.db, or
// ~/.local/share/velmora/service.db; its folder is created.
std::string DefaultDatabasePath();

// Reads --host, --port, --file-port, --outside-port, --db, --outbox, --no-demo, --delay,
// --drop-answer,
// --log-requests, --complete-after, --maintenance-channel, --guess-limit,
// --address-guess-limit, --guess-lock, --sms-per-minute, --pictures-per-minute, --tls-cert,
// --tls-key. On a bad
// argument `error` says why and no options are returned; --help gives no options and no error.
std::optional<ServiceOptions> ParseServiceOptions(const std::vector<std::string>& arguments,
                                                  std::string& error);

// The --help text.
std::string ServiceUsage();

}  // namespace velmora::service
