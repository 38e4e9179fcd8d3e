#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "rules/Clock.h"
#include "store/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace velmora::service {

// The address of a top-up's payment page on the outside site: `outsideBase` (ending in "/"),
// "pay/", the top-up number, "/" and its token, e.g.
// "http://127.0.0.1:9580/pay/2024030512345678/0123456789abcdef0123456789abcdef". It has no query,
// so it can follow "url=" unencoded in a QR-code request, and holds only letters, digits, ":"
// and "/".
std::string TopUpLink(std::string_view outsideBase, std::string_view number,
                      std::string_view token);

// Adds a POST route whose handler finds the body read (the server's guarded reading).
using PostRoute =
    std::function<void(httplib::Server& server, const std::string& pattern,
                       std::function<void(const httplib::Request&, httplib::Response&)> handler)>;

// The payment pages on the outside site: GET shows the top-up and a "确认支付" button, POST
// (added by `postWithBody`) confirms it (the funds are credited once). An unknown number or a
// wrong token gets 404.
void MountTopUpPages(httplib::Server& server, Store& store, Clock& clock,
                     const PostRoute& postWithBody);

}  // namespace velmora::service
