#include "server/ConnectionGuard.h"

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace velmora::service {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The server's listening socket (a protected member, reached through a derived class).
struct ListeningSocketOf : httplib::Server {
    static int Of(const httplib::Server& server) {
        return (server.*(&ListeningSocketOf::svr_sock_)).load();
    }
};

// One connection taken by the listener, watched through a duplicate of its socket: shutting the
// duplicate down ends the server's blocked read at once, and the duplicate keeps the socket's
// number from being reused by anything else while it is watched.
struct Connection {
    int fd = -1;
    ino_t inode = 0;
    const ListenerLimits* limits = nullptr;
    std::atomic<SteadyClock::rep> deadline{0};  // SteadyClock ticks; max while handled
    SteadyClock::time_point requestStart;
    bool refused = false;  // answered 405 or 413: what the client still sends is drained
    bool shut = false;     // by the watcher, under the pool's lock
};

thread_local Connection* current = nullptr;

constexpr SteadyClock::rep kNoDeadline = std::numeric_limits<SteadyClock::rep>::max();

void SetDeadline(Connection& connection, SteadyClock::time_point when) {
    connection.deadline.store(when.time_since_epoch().count(), std::memory_order_relaxed);
}

int LocalPort(int fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return -1;
    }
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    }
    return -1;
}

void Refuse(httplib::Response& response, int status, const char* text) {
    response.status = status;
    response.set_header("Connection", "close");
    response.set_content(text, "text/plain");
    if (current != nullptr) {
        current->refused = true;
        // Nothing more is read from it: the server's next read ends the connection.
        ::shutdown(current->fd, SHUT_RD);
    }
}

// What a refused client still sends is read and dropped for a moment before the socket is
// closed, so that the refusal reaches it instead of a reset.
void Drain(int fd) {
    char buffer[16384];
    const SteadyClock::time_point end = SteadyClock::now() + std::chrono::milliseconds(500);
    SteadyClock::time_point lastData = SteadyClock::now();
    while (SteadyClock::now() < end &&
           SteadyClock::now() - lastData < std::chrono::milliseconds(100)) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
            lastData = SteadyClock::now();
        } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            return;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
}

}  // namespace

// The threads serving one server's connections, and the watcher of their deadlines.
class ConnectionGuard::Pool : public httplib::TaskQueue {
public:
    Pool(const ListenerLimits& limits, const httplib::Server& server)
        : limits_(limits), server_(server) {
        for (int i = 0; i < limits_.threads; ++i) {
            workers_.emplace_back([this] { Work(); });
        }
        watcher_ = std::thread([this] { Watch(); });
    }

    ~Pool() override { shutdown(); }

    void enqueue(std::function<void()> fn) override {
        std::shared_ptr<Connection> connection = Take();
        {
            std::lock_guard lock(mutex_);
            jobs_.emplace_back(std::move(fn), connection);
        }
        wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
            stopping_ = true;
            // Connections still waiting for a request end now; answers being worked on are
            // finished and sent.
            for (const std::shared_ptr<Connection>& connection : live_) {
                if (connection->deadline.load(std::memory_order_relaxed) != kNoDeadline) {
                    ::shutdown(connection->fd, SHUT_RDWR);
                    connection->shut = true;
                }
            }
        }
        wake_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
        watcher_.join();
    }

private:
    // The socket the listener has just taken: of this server's port, and not watched yet (the
    // listener takes one at a time and hands it over at once).
    std::shared_ptr<Connection> Take() {
        const int listener = ListeningSocketOf::Of(server_);
        const int port = LocalPort(listener);
        DIR* folder = ::opendir("/proc/self/fd");
        if (folder == nullptr || port <= 0) {
            if (folder != nullptr) {
                ::closedir(folder);
            }
            return nullptr;
        }
        int found = -1;
        ino_t inode = 0;
        std::lock_guard lock(mutex_);
        while (const dirent* entry = ::readdir(folder)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (end == entry->d_name || *end != '\0' || fd == listener || fd == ::dirfd(folder)) {
                continue;
            }
            struct stat status {};
            if (::fstat(static_cast<int>(fd), &status) != 0 || !S_ISSOCK(status.st_mode) ||
                watched_.contains(status.st_ino) || LocalPort(static_cast<int>(fd)) != port) {
                continue;
            }
            int listening = 0;
            socklen_t size = sizeof listening;
            ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_ACCEPTCONN, &listening, &size);
            if (listening == 0) {
                found = static_cast<int>(fd);
                inode = status.st_ino;
            }
        }
        ::closedir(folder);
        if (found < 0) {
            return nullptr;
        }
        auto connection = std::make_shared<Connection>();
        connection->fd = ::fcntl(found, F_DUPFD_CLOEXEC, 0);
        if (connection->fd < 0) {
            return nullptr;
        }
        connection->inode = inode;
        connection->limits = &limits_;
        connection->requestStart = SteadyClock::now();
        SetDeadline(*connection, connection->requestStart + limits_.headDeadline);
        watched_.insert(inode);
        live_.push_back(connection);
        return connection;
    }

    void Release(const std::shared_ptr<Connection>& connection) {
        if (connection->refused) {
            Drain(connection->fd);
        }
        std::lock_guard lock(mutex_);
        ::close(connection->fd);
        watched_.erase(connection->inode);
        std::erase(live_, connection);
    }

    void Work() {
        for (;;) {
            std::pair<std::function<void()>, std::shared_ptr<Connection>> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) {
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            current = job.second.get();
            job.first();
            current = nullptr;
            if (job.second) {
                Release(job.second);
            }
        }
    }

    // Shuts down every connection past its deadline, ten times a second.
    void Watch() {
        std::unique_lock lock(mutex_);
        for (;;) {
            watchWake_.wait_for(lock, std::chrono::milliseconds(100));
            const SteadyClock::rep now = SteadyClock::now().time_since_epoch().count();
            for (const std::shared_ptr<Connection>& connection : live_) {
                if (!connection->shut &&
                    connection->deadline.load(std::memory_order_relaxed) < now) {
                    ::shutdown(connection->fd, SHUT_RDWR);
                    connection->shut = true;
                }
            }
            if (stopping_ && jobs_.empty() && live_.empty()) {
                break;
            }
        }
    }

    const ListenerLimits& limits_;
    const httplib::Server& server_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable watchWake_;
    std::deque<std::pair<std::function<void()>, std::shared_ptr<Connection>>> jobs_;
    std::vector<std::shared_ptr<Connection>> live_;
    std::set<ino_t> watched_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::thread watcher_;
};

ConnectionGuard::ConnectionGuard(ListenerLimits limits) : limits_(limits) {}

ConnectionGuard::~ConnectionGuard() = default;

void ConnectionGuard::Install(httplib::Server& server) {
    server.new_task_queue = [this, &server] { return new Pool(limits_, server); };
    // A declared length is checked again here, so that a body too large is refused before
    // any of it is read (the server's own check would read and drop all of it first).
    server.set_payload_max_length(limits_.maxBodyBytes);
    server.set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
            if (current != nullptr) {
                SetDeadline(*current, current->requestStart + limits_.requestDeadline);
            }
            const std::string& method = request.method;
            if (method != "GET" && method != "HEAD" && method != "POST" && method != "OPTIONS") {
                Refuse(response, 405, "method not allowed");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (request.has_header("Content-Length")) {
                const std::string length = request.get_header_value("Content-Length");
                char* end = nullptr;
                const unsigned long long bytes = std::strtoull(length.c_str(), &end, 10);
                if (length.empty() || *end != '\0' || bytes > limits_.maxBodyBytes) {
                    Refuse(response, 413, "request body too large");
                    return httplib::Server::HandlerResponse::Handled;
                }
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    // After each answer the next request on a kept-alive connection has its own deadlines.
    server.set_logger([](const httplib::Request&, const httplib::Response&) {
        if (current != nullptr) {
            current->requestStart = SteadyClock::now();
            SetDeadline(*current, current->requestStart + current->limits->headDeadline);
        }
    });
}

void ConnectionGuard::RefuseOtherPosts(httplib::Server& server) {
    server.Post(".*", [](const httplib::Request&, httplib::Response& response,
                         const httplib::ContentReader&) { Refuse(response, 404, "not found"); });
}

void ConnectionGuard::WidenBacklog(httplib::Server& server) const {
    // Listening again on a listening socket only changes its backlog.
    if (const int fd = ListeningSocketOf::Of(server); fd >= 0) {
        ::listen(fd, limits_.backlog);
    }
}

bool ConnectionGuard::ReadBody(const httplib::ContentReader& content, std::string& body,
                               httplib::Response& response) {
    const std::size_t limit =
        current != nullptr ? current->limits->maxBodyBytes : ListenerLimits().maxBodyBytes;
    bool tooLarge = false;
    const bool read = content([&](const char* data, std::size_t size) {
        if (size > limit - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(data, size);
        return true;
    });
    if (current != nullptr) {
        current->deadline.store(kNoDeadline, std::memory_order_relaxed);
    }
    if (tooLarge) {
        Refuse(response, 413, "request body too large");
        return false;
    }
    if (!read) {
        Refuse(response, 400, "bad request body");
        return false;
    }
    return true;
}

void ConnectionGuard::PostWithBody(httplib::Server& server, const std::string& pattern,
                                   httplib::Server::Handler handler) {
    server.Post(pattern, [handler = std::move(handler)](const httplib::Request& request,
                                                        httplib::Response& response,
                                                        const httplib::ContentReader& content) {
        httplib::Request withBody = request;
        if (ReadBody(content, withBody.body, response)) {
            handler(withBody, response);
        }
    });
}

}  // namespace velmora::service
