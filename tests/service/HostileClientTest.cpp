// The service under hostile clients: bodies beyond the limit on every listener (declared or
// chunked), methods that carry bodies, clients trickling their headers, and many connections
// opened at once. Raw sockets, so that the requests are exactly as written here.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServiceFixture.h"
#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "protocol/Version.h"

namespace velmora::service::testing {
namespace {

using namespace std::chrono_literals;

// A loopback TCP client connected to `port` on construction; a failed connect is kept in
// connected_ rather than thrown, and the descriptor is closed on destruction, so copying is
// deleted to keep a single owner.
class Socket {
public:
    explicit Socket(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // connected_ records whether the blocking connect succeeded; Send and Receive do not check
        // it themselves.
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Socket() { ::close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool connected() const { return connected_; }

    // Sends `bytes` unless the peer answers or closes first; false when it stopped taking them.
    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            pollfd poll{fd_, POLLOUT | POLLIN, 0};
            // Writability and readability are polled together: readable data, an error or a hangup
            // means the peer has already answered or closed (a 413 sent before the body is all in,
            // say), so sending stops with false; five seconds without progress also gives false.
            if (::poll(&poll, 1, 5000) <= 0 || (poll.revents & (POLLIN | POLLERR | POLLHUP))) {
                return false;
            }
            const ssize_t n =
                ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno != EAGAIN) {
                return false;
            }
            // On EAGAIN n is -1, so nothing is counted and the loop polls once more.
            sent += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        return true;
    }

    // Everything the peer sends until it closes or `wait` passes; `reset` tells whether it ended
    // with a reset.
    std::string Receive(std::chrono::milliseconds wait, bool* reset = nullptr) {
        std::string received;
        const auto end = std::chrono::steady_clock::now() + wait;
        char buffer[65536];
        while (std::chrono::steady_clock::now() < end) {
            pollfd poll{fd_, POLLIN, 0};
            // Polls in 50 ms steps so the deadline is checked even while nothing arrives.
            if (::poll(&poll, 1, 50) <= 0) {
                continue;
            }
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative value an error; both end the read and mark
            // the socket closed by the peer, and `reset` is written only here, so it keeps its
            // value when the wait simply runs out.
            if (n <= 0) {
                if (reset != nullptr) {
                    *reset = n < 0 && errno == ECONNRESET;
                }
                closedByPeer_ = true;
                break;
            }
            received.append(buffer, static_cast<std::size_t>(n));
        }
        return received;
    }

    bool closedByPeer() const { return closedByPeer_; }

private:
    int fd_;
    bool connected_ = false;
    bool closedByPeer_ = false;
};

// The status code of an HTTP answer's first line; 0 when there is none.
int StatusOf(const std::string& answer) {
    int code = 0;
    // The %*d skips the minor version, so "HTTP/1.1 413 ..." gives 413 and "HTTP/1.0 200 ..."
    // gives 200, while an empty answer gives 0.
    return std::sscanf(answer.c_str(), "HTTP/1.%*d %d", &code) == 1 ? code : 0;
}

// Builds a chunked body of 64 KiB chunks ("10000" is 0x10000 written in hex) that covers at least
// `bytes`, then the closing zero chunk; for 3 MiB that is 48 chunks, 3145728 bytes of data.
std::string Chunked(std::size_t bytes) {
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
    std::string body;
    for (std::size_t sent = 0; sent < bytes; sent += 0x10000) {
        body += chunk;
    }
    return body + "0\r\n\r\n";
}

class HostileClientTest : public ServiceTest {
protected:
    // Left empty so that each test starts the service itself, through StartWith, with the limits
    // it needs.
    void SetUp() override {}

    void StartWith(const ListenerLimits& limits) {
        outboxFile_ = ::testing::TempDir() + "velmora-hostile-outbox.txt";
        ServiceOptions options = TestOptions();
        options.listener = limits;
        // The service writes to the fixture's console_, and its listener ports are read back
        // through PortOf.
        service_ = std::make_unique<Service>(options, console_);
        std::string error;
        ASSERT_TRUE(service_->Start(error)) << error;
    }

    // Maps a case's letter to a listener: 's' the scripts, 'f' the files, any other letter the
    // outside site.
    int PortOf(char listener) const {
        return listener == 's'   ? service_->port()
               : listener == 'f' ? service_->filePort()
                                 : service_->outsidePort();
    }
};

TEST_F(HostileClientTest, BodiesBeyondTheLimitAreRefusedOnEveryListener) {
    ListenerLimits limits;
    // Each oversized case sends 3 MiB against this 1 MiB limit, whether the size is declared up
    // front or only found while the chunks are read.
    limits.maxBodyBytes = 1024 * 1024;
    StartWith(limits);
    const std::string chunked = "Transfer-Encoding: chunked\r\n\r\n" + Chunked(3 * 1024 * 1024);
    const std::string declared = "Content-Length: 3145728\r\n\r\n" + std::string(3145728, 'a');
    const struct {
        char listener;  // s: scripts, f: avatar files, o: outside site
        const char* head;
        // A reference to one of the two bodies above, which outlive the loop.
        const std::string& rest;
        int status;
    } cases[] = {
        {'s', "POST /denglu.php", chunked, 413},
        {'s', "POST /denglu.php", declared, 413},
        {'s', "POST /touxiang.php", chunked, 413},
        {'s', "POST /nosuch.php", chunked, 404},
        {'s', "PUT /denglu.php", chunked, 405},
        {'s', "DELETE /", chunked, 405},
        {'o', "POST /pay/2024010112345678/0123456789abcdef0123456789abcdef", chunked, 413},
        {'o', "POST /pay/x", declared, 413},
        {'o', "POST /tools/", chunked, 404},
        {'o', "PATCH /pay/x", chunked, 405},
        {'f', "POST /zb_demo.a", chunked, 404},
        {'f', "POST /zb_demo.a", declared, 413},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.listener) + " " + c.head);
        Socket socket(PortOf(c.listener));
        ASSERT_TRUE(socket.connected());
        // The send result is ignored because the service may answer and close before taking the
        // whole body.
        socket.Send(std::string(c.head) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + c.rest);
        const std::string answer = socket.Receive(5s);
        EXPECT_EQ(StatusOf(answer), c.status);
        // It is the connection's last answer: nothing more of the body is taken as a request.
        EXPECT_TRUE(socket.closedByPeer());
    }
    // The service goes on answering.
    EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234"));
}

TEST_F(HostileClientTest, AChunkedBodyWithinTheLimitIsReadAndAnswered) {
    StartWith(ListenerLimits());
    const std::string body =
        *BuildServerRequest({"zhuanye01", "demo1234", std::string(ClientVersion), "PC"});
    const std::string half = body.substr(0, body.size() / 2);
    const std::string rest = body.substr(body.size() / 2);
    // Chunk sizes must be written in hexadecimal; a 300-byte half gives "12c".
    const auto hex = [](std::size_t n) {
        char text[16];
        std::snprintf(text, sizeof text, "%zx", n);
        return std::string(text);
    };
    Socket socket(service_->port());
    socket.Send(
        "POST /denglu.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n"
        "Transfer-Encoding: chunked\r\n\r\n" +
        hex(half.size()) + "\r\n" + half + "\r\n" + hex(rest.size()) + "\r\n" + rest +
        "\r\n0\r\n\r\n");
    const std::string answer = socket.Receive(5s);
    EXPECT_EQ(StatusOf(answer), 200);
    // The answer is GBK text, so the expected words are converted before searching.
    EXPECT_NE(answer.find(Utf8ToGbk("登录成功")), std::string::npos);
}

TEST_F(HostileClientTest, ClientsTricklingTheirHeadersAreCutAtTheDeadlineAndStarveNoOne) {
    ListenerLimits limits;
    limits.headDeadline = 1000ms;
    limits.requestDeadline = 2000ms;
    // Ten slow clients against twelve threads, with heads cut after one second and requests after
    // two.
    limits.threads = 12;
    StartWith(limits);
    const struct {
        const char* what;
        std::string start;    // sent at once
        std::string trickle;  // then a byte every 200 ms
    } cases[] = {
        {"headers", "POST /shuaxin.php HTTP/1.1\r\n", std::string(100, 'X')},
        {"a body", "POST /shuaxin.php HTTP/1.1\r\nHost: a\r\nContent-Length: 100\r\n\r\n",
         std::string(100, 'z')},
        {"a kept-alive connection's second request", "GET / HTTP/1.1\r\nHost: a\r\n\r\nGET / ",
         std::string(100, 'X')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<int> cut{0};
        std::vector<std::thread> slow;
        // More slow clients than a pool of the old size had threads.
        for (int i = 0; i < 10; ++i) {
            slow.emplace_back([&, port = service_->port()] {
                Socket socket(port);
                socket.Send(c.start);
                const auto start = std::chrono::steady_clock::now();
                for (char byte : c.trickle) {
                    // Reads what is answered (the kept-alive connection's first answer) and
                    // notices the end.
                    socket.Receive(200ms);
                    if (socket.closedByPeer() || !socket.Send(std::string(1, byte))) {
                        break;
                    }
                }
                socket.Receive(1s);
                // Cut well before the trickle would have ended (20 s).
                if (socket.closedByPeer() && std::chrono::steady_clock::now() - start < 6s) {
                    cut.fetch_add(1);
                }
            });
        }
        // Gives the slow clients time to connect and hold their connections before the login is
        // tried beside them.
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(CanLogIn("zhuanye01", "demo1234"));
        for (std::thread& thread : slow) {
            thread.join();
        }
        EXPECT_EQ(cut.load(), 10);
    }
}

TEST_F(HostileClientTest, ABurstOfConnectionsIsAnsweredWithoutAReset) {
    StartWith(ListenerLimits());
    constexpr int kBurst = 64;
    std::atomic<int> ready{0};
    std::atomic<int> answered{0};
    std::vector<std::thread> burst;
    for (int i = 0; i < kBurst; ++i) {
        burst.emplace_back([&, port = service_->port()] {
            // A spin barrier: each thread counts itself in and waits until all 64 are ready, so
            // their connects arrive together.
            ready.fetch_add(1);
            while (ready.load() < kBurst) {
                std::this_thread::yield();
            }
            Socket socket(port);
            if (!socket.connected() ||
                !socket.Send("GET / HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n")) {
                return;
            }
            bool reset = false;
            // Only a 200 answer whose read did not end in ECONNRESET counts; a thread that could
            // not connect or send returns without counting, which fails the check below.
            if (StatusOf(socket.Receive(10s, &reset)) == 200 && !reset) {
                answered.fetch_add(1);
            }
        });
    }
    for (std::thread& thread : burst) {
        thread.join();
    }
    EXPECT_EQ(answered.load(), kBurst);
}

}  // namespace
}  // namespace velmora::service::testing
