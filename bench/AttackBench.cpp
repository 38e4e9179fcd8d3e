// The stand-in service under hostile clients, run as its own process so that its memory is its
// own: the resident memory after one 256 MiB chunked body, the worst signed refresh while 16 slow
// clients trickle their headers, and how many of 64 connections opened at once are reset or
// left unanswered; and how long a login takes for an unknown name and for a known one with a
// wrong password (the same, when unknown names pay the password hash too).
//
//   service_attack_bench PROGRAM [--plain]
//     PROGRAM: the velmora-service to measure; --plain runs it without the throttle options, for
//     a program that has none
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Message.h"
#include "protocol/Transport.h"
#include "protocol/Version.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// KiB of a /proc/PID/status line ("VmRSS", "VmHWM").
long StatusKib(pid_t pid, const std::string& key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(key + ":")) {
            return std::atol(line.c_str() + key.size() + 1);
        }
    }
    return -1;
}

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    timeval wait{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    return fd;
}

bool SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The status line's code of what the peer answers, 0 when nothing came, -1 on a reset.
int ReadStatus(int fd) {
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer - 1, 0);
    if (n < 0) {
        return errno == ECONNRESET ? -1 : 0;
    }
    buffer[n] = '\0';
    int code = 0;
    return std::sscanf(buffer, "HTTP/1.%*d %d", &code) == 1 ? code : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: service_attack_bench PROGRAM\n");
        return 2;
    }
    ::signal(SIGPIPE, SIG_IGN);
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("attack-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    const std::string console = (work / "console.txt").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(console.c_str(), "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string db = (work / "service.db").string();
        // The wrong logins measured below are not to be throttled (a program without the
        // options ends at once: the first figures then show it did not run).
        if (argc > 2) {
            ::execl(argv[1], argv[1], "--port", "0", "--file-port", "0", "--outside-port", "0",
                    "--db", db.c_str(), static_cast<char*>(nullptr));
        }
        ::execl(argv[1], argv[1], "--port", "0", "--file-port", "0", "--outside-port", "0", "--db",
                db.c_str(), "--guess-limit", "1000000", "--address-guess-limit", "1000000",
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int port = 0;
    for (int i = 0; i < 200 && port == 0; ++i) {
        std::this_thread::sleep_for(50ms);
        std::ifstream in(console);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (const std::size_t at = text.find("scripts "); at != std::string::npos) {
            if (const std::size_t colon = text.find(":", text.find("://", at) + 3);
                colon != std::string::npos) {
                port = std::atoi(text.c_str() + colon + 1);
            }
        }
    }
    if (port == 0) {
        std::fprintf(stderr, "service_attack_bench: the service did not start\n");
        ::kill(pid, SIGKILL);
        return 1;
    }

    // One 256 MiB chunked body to the login script, 64 KiB a chunk, until the service stops it.
    const long rssBefore = StatusKib(pid, "VmRSS");
    long long accepted = 0;
    int bodyStatus = 0;
    if (const int fd = Connect(port); fd >= 0) {
        bool open = SendAll(fd,
                            "POST /denglu.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\n"
                            "Transfer-Encoding: chunked\r\n\r\n");
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
        for (int i = 0; open && i < 4096; ++i) {
            open = SendAll(fd, chunk);
            accepted += open ? 0x10000 : 0;
        }
        if (open) {
            SendAll(fd, "0\r\n\r\n");
        }
        bodyStatus = ReadStatus(fd);
        ::close(fd);
    }
    std::this_thread::sleep_for(200ms);
    const long rssAfter = StatusKib(pid, "VmRSS");
    const long peak = StatusKib(pid, "VmHWM");

    // 16 slow clients: a header byte every half second each, while refreshes go on.
    std::atomic<bool> stop{false};
    std::vector<std::thread> slow;
    for (int i = 0; i < 16; ++i) {
        slow.emplace_back([&stop, port] {
            const int fd = Connect(port);
            const std::string head = "POST /shuaxin.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: ";
            for (std::size_t at = 0; fd >= 0 && !stop; ++at) {
                if (!SendAll(fd, std::string(1, at < head.size() ? head[at] : 'a'))) {
                    break;
                }
                std::this_thread::sleep_for(500ms);
            }
            if (fd >= 0) {
                ::close(fd);
            }
        });
    }
    std::this_thread::sleep_for(300ms);
    const std::string refresh = *velmora::BuildServerRequest({"qijian01", "demo1234"});
    double worstMs = 0;
    int refreshes = 0;
    int failedRefreshes = 0;
    velmora::CurlTransport transport;
    for (const Clock::time_point end = Clock::now() + 6s; Clock::now() < end;) {
        velmora::HttpRequest request;
        request.url = "http://127.0.0.1:" + std::to_string(port) + "/shuaxin.php";
        request.method = "POST";
        request.body = refresh;
        const Clock::time_point start = Clock::now();
        const bool ok = velmora::BodyText(transport.HttpTransport(request)).starts_with("刷新成功");
        worstMs = std::max(worstMs,
                           std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        ++refreshes;
        failedRefreshes += ok ? 0 : 1;
        std::this_thread::sleep_for(100ms);
    }
    stop = true;
    for (std::thread& thread : slow) {
        thread.join();
    }

    // 64 connections opened at once, each asking for the trivial route.
    std::atomic<int> ready{0};
    std::atomic<int> resets{0};
    std::atomic<int> unanswered{0};
    std::atomic<long> slowestBurstUs{0};
    std::vector<std::thread> burst;
    for (int i = 0; i < 64; ++i) {
        burst.emplace_back([&, port] {
            ready.fetch_add(1);
            while (ready.load() < 64) {
                std::this_thread::yield();
            }
            const Clock::time_point start = Clock::now();
            const int fd = Connect(port);
            if (fd < 0) {
                resets.fetch_add(1);
                return;
            }
            const int status =
                SendAll(fd, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
                    ? ReadStatus(fd)
                    : -1;
            if (status < 0) {
                resets.fetch_add(1);
            } else if (status != 200) {
                unanswered.fetch_add(1);
            }
            const long us = static_cast<long>(
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start)
                    .count());
            for (long seen = slowestBurstUs.load(); us > seen;) {
                if (slowestBurstUs.compare_exchange_weak(seen, us)) {
                    break;
                }
            }
            ::close(fd);
        });
    }
    for (std::thread& thread : burst) {
        thread.join();
    }

    // Wrong logins: an unknown name, then a known one.
    const auto meanLoginMs = [&transport, port](const std::string& name) {
        const std::string body = *velmora::BuildServerRequest(
            {name, "wrongpass", std::string(velmora::ClientVersion), "PC"});
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < 20; ++i) {
            velmora::HttpRequest request;
            request.url = "http://127.0.0.1:" + std::to_string(port) + "/denglu.php";
            request.method = "POST";
            request.body = body;
            transport.HttpTransport(request);
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / 20;
    };
    const double unknownMs = meanLoginMs("nosuchuser9");
    const double knownMs = meanLoginMs("qijian01");

    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    std::filesystem::remove_all(work);

    std::printf("chunked-body-status %d\n", bodyStatus);
    std::printf("chunked-body-accepted-kib %lld\n", accepted / 1024);
    std::printf("rss-before-kib %ld\n", rssBefore);
    std::printf("rss-after-chunked-kib %ld\n", rssAfter);
    std::printf("peak-rss-kib %ld\n", peak);
    std::printf("worst-refresh-with-16-slow-ms %.1f\n", worstMs);
    std::printf("refreshes %d failed %d\n", refreshes, failedRefreshes);
    std::printf("burst-64-resets %d\n", resets.load());
    std::printf("burst-64-unanswered %d\n", unanswered.load());
    std::printf("burst-64-slowest-answer-ms %.1f\n", slowestBurstUs.load() / 1000.0);
    std::printf("wrong-login-unknown-name-ms %.2f\n", unknownMs);
    std::printf("wrong-login-known-name-ms %.2f\n", knownMs);
    return 0;
}
