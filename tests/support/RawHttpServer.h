#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora::testing {

// A loopback HTTP server that records every request exactly as its bytes arrived (request line,
// headers in order, body) and answers each with one fixed reply. It understands just enough HTTP
// to find the end of a request; it accepts any method spelling, which real servers refuse.
class RawHttpServer {
public:
    RawHttpServer();
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    // The whole reply sent back, status line included.
    void setReply(std::string reply);
    // Answer with this status line's headers and then send nothing more until stopped.
    void setStall(bool stall);

    // Requests received so far, each the raw bytes of head and body.
    std::vector<std::string> requests() const;
    // Waits briefly for the n-th request to arrive; returns whether it did.
    bool waitForRequests(std::size_t count) const;

    static std::string Reply(const std::string& body, const std::string& status = "200 OK",
                             const std::string& extraHeaders = "");

private:
    void Serve();
    void Handle(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::string reply_;
    bool stall_ = false;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A loopback port on which nothing listens.
int UnusedLoopbackPort();

}  // namespace velmora::testing
