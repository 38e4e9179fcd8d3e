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
    const std::size_t at = lower.find("\r\ncontent-length:");
    if (at == std::string::npos) {
        return 0;
    }
    return std::strtoul(head.c_str() + at + 17, nullptr, 10);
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
    thread_.join();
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

std::vector<std::string> RawHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool RawHttpServer::waitForRequests(std::size_t count) const {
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
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void RawHttpServer::Serve() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        Handle(client);
        close(client);
    }
}

void RawHttpServer::Handle(int client) {
    std::string received;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    while (headEnd == std::string::npos ||
           received.size() < headEnd + 4 + ContentLength(received.substr(0, headEnd))) {
        pollfd readable{client, POLLIN, 0};
        if (poll(&readable, 1, 2000) <= 0) {
            break;
        }
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        received.append(buffer, static_cast<std::size_t>(got));
        headEnd = received.find("\r\n\r\n");
    }
    std::string reply;
    bool stall = false;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(received);
        reply = reply_;
        stall = stall_;
    }
    if (stall) {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nab";
        send(client, head.data(), head.size(), MSG_NOSIGNAL);
        while (!stopping_) {
            pollfd closed{client, POLLIN, 0};
            if (poll(&closed, 1, 50) > 0 && recv(client, buffer, sizeof buffer, 0) <= 0) {
                break;  // the client gave up
            }
        }
        return;
    }
    send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
}

int UnusedLoopbackPort() {
    int port = 0;
    const int fd = ListenOnLoopback(port);
    close(fd);
    return port;
}

}  // namespace velmora::testing
