// The client's exchanges arranged as the client arranges them, all at once against the real
// program: the user's exchanges one after another, each on a thread of its own while the caller
// waits (as the user-interface thread does), beside the client's own work on one worker thread
// (polls, some of them slow, each cancelled when it runs past a second), all through one
// transport. Every answer must reach its own caller, none may fail, and the user's exchanges go
// out beside a slow poll instead of waiting for it.
//
// Built into `make test` as a short run; scripts/sanitize runs it for a minute under
// ThreadSanitizer and under AddressSanitizer. VELMORA_STRESS_SECONDS sets the length.
#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ServiceProcess.h"
#include "protocol/Response.h"
#include "protocol/Script.h"
#include "protocol/Transport.h"

namespace velmora::service::testing {
namespace {

constexpr const char* kPassword = "demo1234";
constexpr const char* kUser = "zhuanye01";         // the user's account
constexpr const char* kBackground = "biaozhun01";  // the one the worker asks about
constexpr int kSlowPollMs = 1500;

int StressSeconds() {
    const char* text = std::getenv("VELMORA_STRESS_SECONDS");
    const int seconds = text != nullptr ? std::atoi(text) : 0;
    return seconds > 0 ? seconds : 60;
}

int OutsidePort(const std::string& console) {
    std::smatch match;
    const std::regex outside("outside services +https?://[^ ]*:([0-9]+)/");
    return std::regex_search(console, match, outside) ? std::stoi(match[1].str()) : 0;
}

// A mobile number of the caller's own: its last digits say whose and which exchange it is.
std::string NumberOf(int caller, long serial) {
    return "138" + std::to_string(caller) + std::to_string(1000000 + serial % 1000000);
}

// What one side saw.
struct Tally {
    std::atomic<long> exchanges{0};
    std::atomic<long> failed{0};
    std::atomic<long> misdelivered{0};
    std::atomic<long> cancelled{0};
    std::string firstFault;  // written by its own side only
};

// A refresh of `user`'s account; its answer names the account it is for.
bool RefreshAnswersFor(Transport& transport, const std::string& base, const std::string& user,
                       const CancelFlag* cancel, Tally& tally) {
    CancellableTransport cancellable(transport, cancel);
    const ScriptResult result =
        CallServerScript(cancellable, base, "shuaxin.php", {user, kPassword});
    ++tally.exchanges;
    if (!result.answered()) {
        if (cancel != nullptr && cancel->load()) {
            ++tally.cancelled;
            return true;
        }
        ++tally.failed;
        if (tally.firstFault.empty()) {
            tally.firstFault = "a refresh of " + user + " failed";
        }
        return false;
    }
    if (result.answer.field(2) != user) {
        ++tally.misdelivered;
        if (tally.firstFault.empty()) {
            tally.firstFault =
                "a refresh of " + user + " got the answer for " + result.answer.field(2);
        }
        return false;
    }
    return true;
}

// A number lookup on the outside site; its answer starts with the number asked for.
bool LookupAnswersFor(Transport& transport, const std::string& outside, const std::string& number,
                      Tally& tally) {
    const std::string answer = transport.FetchUrl(outside + "mobinfo.do?mobilenum=" + number);
    ++tally.exchanges;
    if (answer.empty()) {
        ++tally.failed;
        if (tally.firstFault.empty()) {
            tally.firstFault = "the lookup of " + number + " failed";
        }
        return false;
    }
    if (!answer.starts_with(number + "|")) {
        ++tally.misdelivered;
        if (tally.firstFault.empty()) {
            tally.firstFault = "the lookup of " + number + " got " + answer.substr(0, 40);
        }
        return false;
    }
    return true;
}

TEST(ExchangeStress, BackgroundWorkAndUserExchangesAtOnceEachAnswerReachesItsCaller) {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("velmora-stress-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    ServiceProcess service({"--db", ":memory:", "--port", "0", "--file-port", "0", "--outside-port",
                            "0", "--delay", "chaxun.php=" + std::to_string(kSlowPollMs)},
                           folder + "/console.txt", folder + "/errors.txt");
    const int port = service.WaitForScriptPort(std::chrono::seconds(20));
    ASSERT_GT(port, 0) << service.console() << service.errors();
    const int outsidePort = OutsidePort(service.console());
    ASSERT_GT(outsidePort, 0) << service.console();
    const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/";
    const std::string outside = "http://127.0.0.1:" + std::to_string(outsidePort) + "/";

    CurlTransport transport;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(StressSeconds());
    std::atomic<bool> stop{false};
    // Which slow poll is on its way (0: none), for the user's side to see it go past.
    std::atomic<long> slowPollOnItsWay{0};

    Tally background;
    std::thread worker([&] {
        for (long serial = 1; !stop.load(); ++serial) {
            switch (serial % 3) {
                case 0: {
                    // A slow listing, cancelled when it runs past a second, as the tracker's are.
                    CancelFlag cancel{false};
                    std::thread watch([&cancel, &stop] {
                        const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                        while (!cancel.load() && !stop.load() &&
                               std::chrono::steady_clock::now() < due) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        }
                        cancel = true;
                    });
                    slowPollOnItsWay = serial;
                    CancellableTransport cancellable(transport, &cancel);
                    const ScriptResult listing =
                        CallServerScript(cancellable, base, "chaxun.php", {kBackground, kPassword});
                    slowPollOnItsWay = 0;
                    const bool cancelled = cancel.exchange(true);
                    watch.join();
                    ++background.exchanges;
                    // Past its second it is cancelled and gives nothing; never an answer that
                    // is not its own.
                    if (listing.answered() && !cancelled) {
                        ++background.misdelivered;
                        background.firstFault = "a listing answered before its delay";
                    }
                    if (cancelled) {
                        ++background.cancelled;
                    }
                    break;
                }
                case 1:
                    RefreshAnswersFor(transport, base, kBackground, nullptr, background);
                    break;
                default:
                    LookupAnswersFor(transport, outside, NumberOf(2, serial), background);
                    break;
            }
        }
    });

    Tally user;
    long besideSlowPoll = 0;
    for (long serial = 1; std::chrono::steady_clock::now() < end; ++serial) {
        const long pollBefore = slowPollOnItsWay.load();
        // Each exchange on a thread of its own while the caller waits, as the client's window does.
        std::thread exchange([&] {
            if (serial % 2 == 0) {
                RefreshAnswersFor(transport, base, kUser, nullptr, user);
            } else {
                LookupAnswersFor(transport, outside, NumberOf(1, serial), user);
            }
        });
        exchange.join();
        if (pollBefore != 0 && slowPollOnItsWay.load() == pollBefore) {
            ++besideSlowPoll;  // went out and came back while one slow poll was on its way
        }
    }
    stop = true;
    worker.join();
    std::filesystem::remove_all(folder);

    std::cout << "user exchanges " << user.exchanges << ", background " << background.exchanges
              << " (" << background.cancelled << " slow polls cancelled), user exchanges answered "
              << "beside a slow poll " << besideSlowPoll << "\n";
    EXPECT_EQ(user.failed, 0) << user.firstFault;
    EXPECT_EQ(user.misdelivered, 0) << user.firstFault;
    EXPECT_EQ(background.failed, 0) << background.firstFault;
    EXPECT_EQ(background.misdelivered, 0) << background.firstFault;
    EXPECT_GT(user.exchanges, 0);
    EXPECT_GT(background.cancelled, 0);
    // The user's exchanges never queue behind the client's own work.
    EXPECT_GT(besideSlowPoll, 0);
}

}  // namespace
}  // namespace velmora::service::testing
