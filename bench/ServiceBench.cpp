// Signed login and refresh requests per second against the stand-in service on loopback, next
// to the same server's rate for a trivial route: the ratio is what the protocol work costs
// (parsing GBK, checking the signature, the password check, the store and the answer). A
// refresh is what a running client sends most; its rate should stay at or above half the
// trivial route's. The two are measured in alternating slices, so that a machine whose load
// changes meanwhile weighs on both alike.
//
//   service_bench [--clients N] [--seconds S]      (8 clients, 3 s by default)
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "protocol/Transport.h"
#include "protocol/Version.h"
#include "rules/PasswordHash.h"
#include "server/Service.h"

namespace {

using Clock = std::chrono::steady_clock;

// perSecond counts only successful requests per second of wall time; meanMilliseconds is derived
// from it rather than timed per request, and failures is a plain count.
struct Figures {
    double perSecond = 0;
    double meanMilliseconds = 0;
    long failures = 0;
};

// Runs `request` from `clients` threads for `seconds`; each thread gets its own state from
// `makeClient` (a kept-alive connection, or none).
Figures Measure(int clients, double seconds,
                const std::function<std::function<bool()>()>& makeClient) {
    std::atomic<long> done{0};
    std::atomic<long> failed{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    // The clock starts before any thread exists, so thread start-up and each client's set-up fall
    // inside the measured time.
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < clients; ++i) {
        // Every thread calls makeClient itself, so each gets its own client, and the factory may
        // run on several threads at once; the captured counters and flag outlive the threads
        // because all are joined before Measure returns.
        threads.emplace_back([&] {
            std::function<bool()> request = makeClient();
            // Relaxed ordering suffices: the counters are read only after join, which already
            // orders every increment before the read.
            while (!stop.load(std::memory_order_relaxed)) {
                if (request()) {
                    done.fetch_add(1, std::memory_order_relaxed);
                } else {
                    failed.fetch_add(1, std::memory_order_relaxed);
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // A thread sees the flag only between requests, so the one in flight finishes and is counted,
    // and elapsed runs a little past seconds.
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    Figures figures;
    figures.perSecond = done / elapsed;
    // Every client is busy for the whole run, so mean latency is busy time over completed
    // requests: 8 clients for 3 s with 12000 done give 1000 × 3 × 8 / 12000 = 2 ms. Time spent on
    // failed requests is in elapsed but not in done, so failures raise the mean.
    figures.meanMilliseconds = done > 0 ? 1000.0 * elapsed * clients / done : 0;
    figures.failures = failed;
    return figures;
}

void Print(const char* what, const Figures& figures) {
    std::printf("  %-46s %9.0f /s   %8.2f ms mean   %ld failed\n", what, figures.perSecond,
                figures.meanMilliseconds, figures.failures);
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 8;
    double seconds = 3;
    // Options are read in name/value pairs; an unknown name skips its value, and a last name with
    // no value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--clients") {
            // A non-numeric count gives 0 from atoi and is lifted to 1; seconds are held to at
            // least 0.5.
            clients = std::max(1, std::atoi(argv[i + 1]));
        } else if (name == "--seconds") {
            seconds = std::max(0.5, std::atof(argv[i + 1]));
        }
    }

    // The service writes its messages into this stream, which nothing reads, so they stay off the
    // output.
    std::ostringstream quiet;
    velmora::service::ServiceOptions options;
    // Port 0 lets the system choose; the main port actually bound is read back through port() only
    // after Start succeeds.
    options.port = 0;
    options.filePort = 0;
    options.outsidePort = 0;
    options.database = ":memory:";
    velmora::service::Service service(options, quiet);
    std::string error;
    if (!service.Start(error)) {
        std::cerr << "service_bench: " << error << "\n";
        return 1;
    }
    const int port = service.port();
    const std::string login = *velmora::BuildServerRequest(
        {"qijian01", "demo1234", std::string(velmora::ClientVersion), "PC"});
    // The service answers in GBK, so the expected markers are converted once and compared bytewise
    // against the body.
    const std::string success = velmora::Utf8ToGbk("登录成功");
    const std::string refresh = *velmora::BuildServerRequest({"qijian01", "demo1234"});
    const std::string refreshed = velmora::Utf8ToGbk("刷新成功");

    std::printf(
        "velmora-service on 127.0.0.1:%d, %d concurrent clients, %.1f s per figure, %u cores\n",
        port, clients, seconds, std::thread::hardware_concurrency());

    // The client sits behind a shared_ptr so the copyable std::function can own it; keep-alive
    // makes each thread reuse one connection for every request.
    const auto trivialClient = [port] {
        auto client = std::make_shared<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        return std::function<bool()>([client] {
            const httplib::Result result = client->Get("/");
            return result && result->status == 200;
        });
    };
    const auto refreshClient = [port, &refresh, &refreshed] {
        auto client = std::make_shared<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        // refresh and refreshed are captured by reference; they live until main returns, past
        // every measurement.
        return std::function<bool()>([client, &refresh, &refreshed] {
            const httplib::Result result =
                client->Post("/shuaxin.php", refresh, "application/x-www-form-urlencoded");
            return result && result->status == 200 &&
                   result->body.find(refreshed) != std::string::npos;
        });
    };
    // With the default 3 s each figure gets three 1 s slices, trivial and refresh in turn; rates
    // and means are averaged over the slices and failures summed.
    constexpr int kSlices = 3;
    Figures trivial;
    Figures signedRefresh;
    for (int slice = 0; slice < kSlices; ++slice) {
        // Each pair holds a pointer to the figures it adds into, so the loop copy of the pair
        // still updates trivial or signedRefresh.
        for (auto [figures, makeClient] :
             {std::pair{&trivial, std::function<std::function<bool()>()>(trivialClient)},
              std::pair{&signedRefresh, std::function<std::function<bool()>()>(refreshClient)}}) {
            const Figures part = Measure(clients, seconds / kSlices, makeClient);
            figures->perSecond += part.perSecond / kSlices;
            figures->meanMilliseconds += part.meanMilliseconds / kSlices;
            figures->failures += part.failures;
        }
    }
    // The login is measured in one stretch, not alternated with the trivial route.
    const Figures signedLogin = Measure(clients, seconds, [port, &login, &success] {
        auto client = std::make_shared<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        return std::function<bool()>([client, &login, &success] {
            const httplib::Result result =
                client->Post("/denglu.php", login, "application/x-www-form-urlencoded");
            return result && result->status == 200 &&
                   result->body.find(success) != std::string::npos;
        });
    });
    // As the client sends it: libcurl, a new connection for every exchange.
    const Figures clientLogin = Measure(clients, seconds, [port, &success] {
        // One transport per thread; the request body is rebuilt on every call, so its building is
        // part of each measured exchange.
        auto transport = std::make_shared<velmora::CurlTransport>();
        return std::function<bool()>([transport, port, &success] {
            velmora::HttpRequest request;
            request.url = "http://127.0.0.1:" + std::to_string(port) + "/denglu.php";
            request.method = "POST";
            request.body = *velmora::BuildServerRequest(
                {"qijian01", "demo1234", std::string(velmora::ClientVersion), "PC"});
            return transport->HttpTransport(request).find(success) != std::string::npos;
        });
    });
    // The password check alone, on one thread, for scale.
    const std::string hash = velmora::service::HashSecret("demo1234");
    // The hash is made once outside the timing, so only verification is measured.
    const Figures hashing = Measure(1, seconds, [&hash] {
        return std::function<bool()>(
            [&hash] { return velmora::service::VerifySecret("demo1234", hash); });
    });
    // The service is stopped before anything is printed, so printing never overlaps a measurement.
    service.Stop();

    Print("trivial route (GET /, kept-alive)", trivial);
    Print("signed login (denglu.php, kept-alive)", signedLogin);
    Print("signed refresh (shuaxin.php, kept-alive)", signedRefresh);
    Print("signed login (client transport, new connection)", clientLogin);
    Print("password hash check alone (1 thread)", hashing);
    // A trivial rate of zero would make both ratios meaningless, so they are printed only when it
    // is positive.
    if (trivial.perSecond > 0) {
        std::printf("  signed login / trivial:   %.2f\n",
                    signedLogin.perSecond / trivial.perSecond);
        std::printf("  signed refresh / trivial: %.2f   (goal: at least 0.50)\n",
                    signedRefresh.perSecond / trivial.perSecond);
    }
    // These last lines repeat the two key rates as "name value" pairs.
    std::printf("trivial-per-second %.0f\nrefresh-per-second %.0f\n", trivial.perSecond,
                signedRefresh.perSecond);
    return 0;
}
