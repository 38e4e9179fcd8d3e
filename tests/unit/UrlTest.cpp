#include <gtest/gtest.h>

#include "protocol/Url.h"

namespace velmora {
namespace {

struct UrlCase {
    const char* url;
    const char* host;
    const char* hostWithPort;
    int port;
    const char* object;
};

void ExpectParts(const UrlCase& c) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlHost(c.url, false), c.host);
    EXPECT_EQ(UrlHost(c.url, true), c.hostWithPort);
    EXPECT_EQ(UrlPort(c.url), c.port);
    EXPECT_EQ(UrlObject(c.url), c.object);
}

TEST(UrlParts, SplitsAddressesAsTheTransportUsesThem) {
    const UrlCase cases[] = {
        {"http://127.0.0.1:9523/denglu.php", "127.0.0.1", "127.0.0.1:9523", 9523, "/denglu.php"},
        {"http://example.com", "example.com", "example.com", 80, "/"},
        {"http://Example.COM:222/zb_user.a", "example.com", "example.com:222", 222, "/zb_user.a"},
        {"http://h.cn/a/b.do?mobilenum=138", "h.cn", "h.cn", 80, "/a/b.do?mobilenum=138"},
        {"localhost:8080/x", "localhost", "localhost:8080", 8080, "/x"},
        {"http://HTTP/page", "http", "http", 80, "/page"},  // a host that also spells the scheme
        {"HTTP://H/x", "h", "h", 80, "/x"},
    };
    for (const auto& c : cases) {
        ExpectParts(c);
    }
}

TEST(UrlParts, HttpsUserInfoAndIpv6AreReadAsLibcurlReadsThem) {
    const UrlCase cases[] = {
        {"https://pay.example/zb/denglu.php", "pay.example", "pay.example", 443, "/zb/denglu.php"},
        {"https://pay.example:8443/x", "pay.example", "pay.example:8443", 8443, "/x"},
        {"http://user:secret@Pay.Example:9523/a?b=1#part", "pay.example", "pay.example:9523", 9523,
         "/a?b=1"},
        {"http://user@host", "host", "host", 80, "/"},
        {"http://[::1]:9523/denglu.php", "[::1]", "[::1]:9523", 9523, "/denglu.php"},
        {"http://[::1]/", "[::1]", "[::1]", 80, "/"},
        {"https://[2001:DB8::1]/x", "[2001:db8::1]", "[2001:db8::1]", 443, "/x"},
        {"http://[fe80::1%25eth0]:81/x", "[fe80::1]", "[fe80::1]:81", 81, "/x"},
    };
    for (const auto& c : cases) {
        ExpectParts(c);
    }
}

TEST(UrlParts, PortsAndPaths) {
    const UrlCase cases[] = {
        {"http://h:80/", "h", "h:80", 80, "/"},  // named, though it is the default
        {"http://h:0080/", "h", "h:80", 80, "/"},
        {"http://h:/x", "h", "h", 80, "/x"},  // an empty port is no port
        {"http://h:65535/", "h", "h:65535", 65535, "/"},
        {"http://h:0/", "h", "h:0", 0, "/"},  // read, but no port to connect to
        {"http://h/a/../b/./c", "h", "h", 80, "/b/c"},
        {"http://h/x?", "h", "h", 80, "/x"},
        {"http://h?q=1", "h", "h", 80, "/?q=1"},
        {"http://h#a/b", "h", "h", 80, "/"},
        {"http://h/%E4%B8%AD?x=%20", "h", "h", 80, "/%E4%B8%AD?x=%20"},
    };
    for (const auto& c : cases) {
        ExpectParts(c);
    }
}

TEST(UrlParts, AddressesLibcurlCannotReadHaveNoParts) {
    for (const char* url : {"", "http://", "//h/x", "http://h:abc/", "http://h:70000/",
                            "http://h:-1/", "http://h:+80/", "http://[::1/",
                            "http://a@b@h/", "http://h/a b",
                            "http://h/\r\nX: 1", "http://h\\x/"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(ReadUrl(url).has_value());
        ExpectParts({url, "", "", 0, "/"});
    }
    EXPECT_FALSE(ReadUrl(std::string_view("http://h/\0x", 11)).has_value());
}

TEST(ReadUrl, TheTargetKeepsEverythingButTheHostsLetterCase) {
    const struct {
        const char* url;
        const char* scheme;
        const char* target;
    } cases[] = {
        {"http://LOCALHOST:9523/A.php", "http", "http://localhost:9523/A.php"},
        {"HTTPS://U:p@Pay.Example:8443/a?B", "https", "https://U:p@pay.example:8443/a?B"},
        {"pay.example/x", "http", "http://pay.example/x"},
        {"http://[FE80::1%25eth0]:81/x", "http", "http://[fe80::1%25eth0]:81/x"},
        {"ftp://h/x", "ftp", "ftp://h/x"},  // read, though the transport serves none but http(s)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto parts = ReadUrl(c.url);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->scheme, c.scheme);
        EXPECT_EQ(parts->target, c.target);
    }
}

}  // namespace
}  // namespace velmora
