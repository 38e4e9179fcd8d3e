/*
 * Runs a minimal HTTP server on a loopback port for tests. The constructor binds to a port chosen
 * by the system and starts one accepting thread; each accepted connection gets a handler thread
 * that reads whole requests, records their bytes and sends the configured reply. Reply, stall and
 * connection mode are shared with the test thread under one mutex and read anew for each request,
 * so a test can change them between requests. The destructor sets the stop flag, closes the
 * listener and joins every thread.
 */
#include "RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace velmora::testing {
namespace {

// Port 0 asks the system for any free port; getsockname then reads back which one it picked.
int ListenOnLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, 16);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    port = ntohs(address.sin_port);
    return fd;
}

std::size_t ContentLength(const std::string& head) {
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matching requires a preceding CRLF, so only a header line counts; 17 is the length of
    // "\r\ncontent-length:", leaving the pointer on the number.
    const std::size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) {
        return 0;
    }
    return std::strtoul(head.c_str() + at + 17, nullptr, 10);
}

void SendAll(int client, const std::string& bytes) {
    send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

}  // namespace

RawHttpServer::RawHttpServer() : reply_(Reply("ok")) {
    listener_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Serve(); });
}

RawHttpServer::~RawHttpServer() {
    stopping_ = true;
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    // The accepting thread is joined first because it is the only one that adds to handlers_;
    // after that the list can be walked without a lock.
    thread_.join();
    for (std::thread& handler : handlers_) {
        handler.join();
    }
}

std::string RawHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void RawHttpServer::setReply(std::string reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

void RawHttpServer::setStall(bool stall) {
    std::lock_guard lock(mutex_);
    stall_ = stall;
}

void RawHttpServer::setConnections(Connections connections) {
    std::lock_guard lock(mutex_);
    connections_ = connections;
}

std::vector<std::string> RawHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool RawHttpServer::waitForRequests(std::size_t count) const {
    // 200 tries 10 ms apart give the requests about two seconds to arrive.
    for (int i = 0; i < 200; ++i) {
        if (requests().size() >= count) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string RawHttpServer::Reply(const std::string& body, const std::string& status,
                                 const std::string& extraHeaders) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           extraHeaders + "\r\n" + body;
}

void RawHttpServer::Serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms timeout makes the loop look at the stop flag at least that often, even if no
        // connection ever comes.
        if (poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        ++accepted_;
        handlers_.emplace_back([this, client] {
            Handle(client);
            close(client);
        });
    }
}

std::optional<std::string> RawHttpServer::NextRequest(int client, bool peekOnly) {
    std::string received;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    // Reads until the head's blank line is found and the body is complete: a head ending at index
    // 56 with Content-Length 10 needs 56 + 4 + 10 = 70 bytes.
    while (headEnd == std::string::npos ||
           received.size() < headEnd + 4 + ContentLength(received.substr(0, headEnd))) {
        pollfd readable{client, POLLIN, 0};
        const int ready = poll(&readable, 1, 50);
        if (stopping_) {
            return std::nullopt;
        }
        if (ready <= 0) {
            continue;  // a kept connection waits for its next request as long as it lasts
        }
        if (peekOnly) {
            const ssize_t got = recv(client, buffer, sizeof buffer, MSG_PEEK);
            return got > 0 ? std::optional<std::string>(std::string()) : std::nullopt;
        }
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            if (received.empty()) {
                return std::nullopt;  // the client closed the connection
            }
            // A close after some bytes returns what arrived, even if the body is short.
            break;
        }
        received.append(buffer, static_cast<std::size_t>(got));
        headEnd = received.find("\r\n\r\n");
    }
    return received;
}

void RawHttpServer::Handle(int client) {
    for (bool first = true;; first = false) {
        Connections connections;
        {
            std::lock_guard lock(mutex_);
            // Read each time round so a mode set between two requests on an open connection
            // applies to the next one.
            connections = connections_;
        }
        if (!first && connections == Connections::CloseOnNextRequest) {
            // The next request is there: close with its bytes unread, so the client's system
            // answers it with a reset, as when an idle close and a request cross on the wire.
            NextRequest(client, true);
            return;
        }
        std::optional<std::string> received = NextRequest(client, false);
        if (!received) {
            return;
        }
        std::string reply;
        bool stall = false;
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(*received);
            reply = reply_;
            stall = stall_;
        }
        if (stall) {
            // Declares a 100-byte body but sends only 2 bytes, then keeps the connection open
            // until the client closes it or the server stops.
            SendAll(client, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nab");
            char buffer[4096];
            while (!stopping_) {
                pollfd closed{client, POLLIN, 0};
                if (poll(&closed, 1, 50) > 0 && recv(client, buffer, sizeof buffer, 0) <= 0) {
                    break;  // the client gave up
                }
            }
            return;
        }
        if (connections == Connections::CloseEach) {
            const std::size_t lineEnd = reply.find("\r\n");
            if (lineEnd != std::string::npos) {
                // After "HTTP/1.1 200 OK" the line ends at index 15, so the header goes in at 17,
                // right after the status line.
                reply.insert(lineEnd + 2, "Connection: close\r\n");
            }
        }
        SendAll(client, reply);
        if (connections == Connections::CloseEach || connections == Connections::CloseWhenIdle) {
            return;
        }
    }
}

// The port was free when bound and nothing listens on it once the socket is closed.
int UnusedLoopbackPort() {
    int port = 0;
    const int fd = ListenOnLoopback(port);
    close(fd);
    return port;
}

}  // namespace velmora::testing
