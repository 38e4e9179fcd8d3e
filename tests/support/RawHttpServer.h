#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace velmora::testing {

// A loopback HTTP server that records every request exactly as its bytes arrived (request line,
// headers in order, body) and answers each with one fixed reply. It understands just enough HTTP
// to find the end of a request; it accepts any method spelling, which real servers refuse. Each
// connection is served on a thread of its own, and the connections it accepted are counted.
class RawHttpServer {
public:
    // What the server does with a connection once it has answered on it.
    enum class Connections {
        CloseEach,           // says "Connection: close" and closes after the one answer
        KeepAlive,           // keeps it open and answers each request on it, as long as it lasts
        CloseWhenIdle,       // keeps it open in its answer, then closes it at once, as a server
                             // does with an idle connection whose keep-alive time has run out
        CloseOnNextRequest,  // keeps it open, then closes it unanswered when the next request
                             // arrives on it: the server's close and that request cross
    };

    RawHttpServer();
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // The whole reply sent back, status line included ("Connection: close" is added after the
    // status line when the server closes each connection).
    void setReply(std::string reply);
    // Answer with this status line's headers and then send nothing more until stopped.
    void setStall(bool stall);
    void setConnections(Connections connections);

    // Requests answered (or stalled on) so far, each the raw bytes of head and body.
    std::vector<std::string> requests() const;
    // Waits briefly for the n-th request to arrive; returns whether it did.
    bool waitForRequests(std::size_t count) const;
    // Connections accepted so far.
    std::size_t connections() const { return accepted_; }

    static std::string Reply(const std::string& body, const std::string& status = "200 OK",
                             const std::string& extraHeaders = "");

private:
    void Serve();
    void Handle(int client);
    // The next whole request on the connection; no value when the client closed it first or the
    // server is stopping. With `peekOnly` it returns as soon as the request's first bytes are
    // there, reading none of them.
    std::optional<std::string> NextRequest(int client, bool peekOnly);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> accepted_{0};
    mutable std::mutex mutex_;
    std::string reply_;
    bool stall_ = false;
    Connections connections_ = Connections::CloseEach;
    std::vector<std::string> requests_;
    std::vector<std::thread> handlers_;
    std::thread thread_;
};

// A loopback port on which nothing listens.
int UnusedLoopbackPort();

}  // namespace velmora::testing
