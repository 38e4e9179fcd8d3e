#include <gtest/gtest.h>

#include "protocol/Url.h"

namespace velmora {
namespace {

TEST(UrlParts, SplitsAddressesAsTheTransportUsesThem) {
    const struct {
        const char* url;
        const char* host;
        const char* hostWithPort;
        int port;
        const char* object;
    } cases[] = {
        {"http://127.0.0.1:9523/denglu.php", "127.0.0.1", "127.0.0.1:9523", 9523, "/denglu.php"},
        {"http://example.com", "example.com", "example.com", 80, "/"},
        {"http://Example.COM:222/zb_user.a", "example.com", "example.com:222", 222, "/zb_user.a"},
        {"http://h.cn/a/b.do?mobilenum=138", "h.cn", "h.cn", 80, "/a/b.do?mobilenum=138"},
        {"localhost:8080/x", "localhost", "localhost:8080", 8080, "/x"},
        {"http://HTTP/page", "http", "http", 80, "/page"},  // a host that also spells the scheme
        {"http://h:abc/", "h", "h:abc", 0, "/"},
        {"http://h:70000/", "h", "h:70000", 0, "/"},
        {"", "", "", 80, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlHost(c.url, false), c.host);
        EXPECT_EQ(UrlHost(c.url, true), c.hostWithPort);
        EXPECT_EQ(UrlPort(c.url), c.port);
        EXPECT_EQ(UrlObject(c.url), c.object);
    }
}

}  // namespace
}  // namespace velmora
