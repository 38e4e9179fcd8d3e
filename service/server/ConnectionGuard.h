#pragma once

#include <httplib.h>

#include <string>

#include "server/ServiceOptions.h"

namespace velmora::service {

// Guards one httplib server against hostile clients: its connections are served by a pool of
// its own, each under the deadlines above (a connection past its deadline is shut down, so a
// client trickling its headers holds a thread for seconds, not for as long as it likes); bodies
// are read only up to the limit (413 and the connection closed beyond it, chunked or not);
// methods that carry bodies other than POST are refused before a byte of the body is read.
class ConnectionGuard {
public:
    explicit ConnectionGuard(ListenerLimits limits);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // Before the routes are mounted: the pool, the refusals, the payload limit.
    void Install(httplib::Server& server);
    // After every route is mounted: any other POST is answered 404 without reading its body.
    void RefuseOtherPosts(httplib::Server& server);
    // After binding: the listen backlog widened to the limits'.
    void WidenBacklog(httplib::Server& server) const;

    // Reads the body through `content` into `body`, at most the limit of the listener serving
    // this thread. False when it was larger (or failed): `response` is then 413 (400 for a broken
    // body) and the connection ends after it. Afterwards the connection is being handled: no
    // deadline runs until it is answered.
    static bool ReadBody(const httplib::ContentReader& content, std::string& body,
                         httplib::Response& response);

    // A POST route whose handler wants the body in `request.body`, read as ReadBody does.
    static void PostWithBody(httplib::Server& server, const std::string& pattern,
                             httplib::Server::Handler handler);

    class Pool;

private:
    ListenerLimits limits_;
};

}  // namespace velmora::service
