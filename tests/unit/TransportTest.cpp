/*
 * CurlTransport is checked byte for byte against a RawHttpServer that records each request as it
 * arrived, and that can stall, answer with an error status, or keep or close its connections.
 * HttpTransport builds its headers in a fixed order, sends GET or POST, and returns the answer
 * body. It returns an empty string when the connection or the answer failed, and FailedExchange
 * when it refused to send at all. FetchUrl is a plain HTTP/1.0 GET. Optional ExchangeNotes receive
 * the raw answer headers and whether the request surely never left, and a CancelFlag can end an
 * exchange that is waiting. Cookies and kept connections carry over from one transport object to
 * another, while a single request can demand a fresh connection.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>
#include <vector>

#include "RawHttpServer.h"
#include "protocol/Transport.h"

namespace velmora {
namespace {

using namespace std::string_literals;
using testing::RawHttpServer;

// These are the default Accept and User-Agent lines, expected verbatim in every HttpTransport
// request; FetchUrl sends the same agent line but only a catch-all Accept.
const std::string kAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";
const std::string kAgent = "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\r\n";

// Each test gets its own server on a loopback port and a transport built with its default
// timeouts.
class TransportBytes : public ::testing::Test {
protected:
    // Waits until the server has recorded a request, so Received() reads that request and not an
    // empty list; the answer body is returned as it came.
    std::string Send(HttpRequest request) {
        std::string body = transport.HttpTransport(request);
        EXPECT_TRUE(server.waitForRequests(1));
        return body;
    }
    // Only the first recorded request is returned, which is all the single-exchange tests need.
    std::string Received() const {
        const auto requests = server.requests();
        return requests.empty() ? std::string() : requests.front();
    }
    std::string Host() const { return "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"; }

    RawHttpServer server;
    CurlTransport transport;
};

TEST_F(TransportBytes, GetSendsTheDefaultHeadersInOrder) {
    const std::string url = server.url("/cgi_get_portrait.fcg?uins=10001");
    // An empty method means GET. The headers go Host, User-Agent, Accept, Referer,
    // Accept-Language, and Referer repeats the full request URL, query included.
    EXPECT_EQ(Send({url, "", "", "", ""}), "ok");
    EXPECT_EQ(Received(), "GET /cgi_get_portrait.fcg?uins=10001 HTTP/1.1\r\n" + Host() + kAgent +
                              kAccept + "Referer: " + url + "\r\nAccept-Language: zh-cn\r\n\r\n");
}

TEST_F(TransportBytes, PostSendsTheBodyWithItsTypeAndLength) {
    const std::string url = server.url("/denglu.php");
    // The body bytes go out untouched, high bytes included, and Content-Length counts bytes, not
    // characters.
    const std::string body = "zb_#<>#\xD5\xC5\xC8\xFD#<>#sig";
    EXPECT_EQ(Send({url, "POST", "", "", body}), "ok");
    EXPECT_EQ(Received(), "POST /denglu.php HTTP/1.1\r\n" + Host() + kAgent + kAccept +
                              "Referer: " + url +
                              "\r\nAccept-Language: zh-cn\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\n"
                              "Content-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body);
}

TEST_F(TransportBytes, MethodSpellingIsKeptOnTheRequestLine) {
    // Method names are matched ignoring case, yet the request line keeps the spelling given;
    // lowercase post still gets the form type and a length of 3 for a=1.
    Send({server.url("/x"), "post", "", "", "a=1"});
    EXPECT_TRUE(Received().starts_with("post /x HTTP/1.1\r\n"));
    EXPECT_NE(Received().find("Content-Type: application/x-www-form-urlencoded\r\n"),
              std::string::npos);
    EXPECT_NE(Received().find("Content-Length: 3\r\n\r\na=1"), std::string::npos);
}

TEST_F(TransportBytes, LowerCaseGetSendsNoBody) {
    // This is treated as GET, so the body is dropped, no Content- line appears, and the request
    // ends with the blank line.
    Send({server.url("/x"), "gEt", "", "", "ignored"});
    EXPECT_TRUE(Received().starts_with("gEt /x HTTP/1.1\r\n"));
    EXPECT_EQ(Received().find("Content-"), std::string::npos);
    EXPECT_TRUE(Received().ends_with("\r\n\r\n"));
}

TEST_F(TransportBytes, PostWithAnEmptyBodyAddsNoBodyHeaders) {
    Send({server.url("/zx.php"), "POST", "", "", ""});
    EXPECT_TRUE(Received().starts_with("POST /zx.php HTTP/1.1\r\n"));
    EXPECT_EQ(Received().find("Content-Type"), std::string::npos);
    EXPECT_EQ(Received().find("Content-Length"), std::string::npos);
}

TEST_F(TransportBytes, CallerHeadersReplaceTheDefaultsTheyName) {
    // Header names are compared ignoring case. The caller's lowercase referer removes the default
    // Referer, and its Content-Type replaces the form type. Content-Length is still added, 3 for
    // abc, and the Accept default stays because the caller did not name it.
    Send({server.url("/x"), "POST", "",
          "referer: http://elsewhere/\r\nContent-Type: text/plain\r\n", "abc"});
    const std::string received = Received();
    EXPECT_NE(received.find("referer: http://elsewhere/\r\n"), std::string::npos);
    EXPECT_EQ(received.find("Referer: "), std::string::npos);
    EXPECT_NE(received.find("Content-Type: text/plain\r\n"), std::string::npos);
    EXPECT_EQ(received.find("x-www-form-urlencoded"), std::string::npos);
    EXPECT_NE(received.find("Content-Length: 3\r\n"), std::string::npos);
    EXPECT_NE(received.find(kAccept), std::string::npos);
}

TEST_F(TransportBytes, UpperCaseHostIsContactedInLowerCase) {
    // The Host line is lowercased, while Referer keeps the URL as given and the path keeps its
    // capital letter.
    const std::string url = "http://LOCALHOST:" + std::to_string(server.port()) + "/A.php";
    Send({url, "", "", "", ""});
    EXPECT_NE(Received().find("Host: localhost:" + std::to_string(server.port()) + "\r\n"),
              std::string::npos);
    EXPECT_NE(Received().find("Referer: " + url + "\r\n"), std::string::npos);
    EXPECT_TRUE(Received().starts_with("GET /A.php HTTP/1.1"));
}

TEST_F(TransportBytes, OtherMethodsFailWithoutSending) {
    // Only GET and POST, in any case, pass; a method carrying CR LF would add a header line, so it
    // is refused like PUT. A refusal returns FailedExchange, which is 255 zero bytes rather than
    // the empty string, and nothing reaches the server.
    for (const char* method : {"PUT", "DELETE", "HEAD", "POST\r\nX: y"}) {
        EXPECT_EQ(transport.HttpTransport({server.url("/x"), method, "", "", "a"}),
                  FailedExchange())
            << method;
    }
    EXPECT_EQ(FailedExchange(), std::string(255, '\0'));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TransportBytes, AddressesThatCouldSmuggleHeadersAreNotSent) {
    // A URL holding CR LF is refused before sending; HttpTransport then gives FailedExchange,
    // while FetchUrl gives the empty string.
    EXPECT_EQ(transport.HttpTransport({server.url("/x\r\nX-Evil: 1"), "", "", "", ""}),
              FailedExchange());
    EXPECT_EQ(transport.FetchUrl(server.url("/x\r\nX-Evil: 1")), "");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TransportBytes, AddressesTheTransportCannotUseAreNotSent) {
    const std::string port = std::to_string(server.port());
    // Each of these is refused: a scheme other than http, port 0, and a port past 65535 (the
    // server's port with 0000 appended, so 12345 becomes 123450000). So are an unclosed IPv6
    // bracket and a space in the path.
    const std::string urls[] = {"ftp://127.0.0.1:" + port + "/x", "http://127.0.0.1:0/x",
                                "http://127.0.0.1:" + port + "0000/x", "http://[::1/x",
                                "http://127.0.0.1:" + port + "/a b"};
    for (const std::string& url : urls) {
        EXPECT_EQ(transport.HttpTransport({url, "POST", "", "", "a"}), FailedExchange()) << url;
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TransportBytes, UserInfoIsNotTakenForTheHost) {
    // The user part before @ is dropped, so Host names the loopback address and port.
    const std::string url = "http://user01@127.0.0.1:" + std::to_string(server.port()) + "/x";
    EXPECT_EQ(Send({url, "", "", "", ""}), "ok");
    EXPECT_TRUE(Received().starts_with("GET /x HTTP/1.1\r\n" + Host()));
}

TEST_F(TransportBytes, FetchUrlIsAPlainHttp10Get) {
    EXPECT_EQ(transport.FetchUrl(server.url("/mobinfo.do?mobilenum=13800138000")), "ok");
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(Received(), "GET /mobinfo.do?mobilenum=13800138000 HTTP/1.0\r\n" + Host() + kAgent +
                              "Accept: */*\r\n\r\n");
}

// Handles are reused from one exchange to the next: nothing of an exchange (its body, method,
// protocol version or fresh connection) carries over into the following one.
TEST_F(TransportBytes, EachExchangeSendsOnlyItsOwnRequestWhateverCameBefore) {
    const std::string url = server.url("/x");
    const std::string get = "GET /x HTTP/1.1\r\n" + Host() + kAgent + kAccept + "Referer: " + url +
                            "\r\nAccept-Language: zh-cn\r\n\r\n";
    const std::string fetch = "GET /x HTTP/1.0\r\n" + Host() + kAgent + "Accept: */*\r\n\r\n";
    // A second transport with explicit timeouts must produce the same GET bytes as the first.
    CurlTransport other(TransportTimeouts{std::chrono::seconds(5), std::chrono::seconds(5)});
    HttpRequest post{url, "POST", "", "", "a=1"};
    post.freshConnection = true;
    transport.HttpTransport(post);
    transport.HttpTransport({url, "", "", "", ""});
    transport.FetchUrl(url);
    other.HttpTransport({url, "GET", "", "", ""});
    transport.HttpTransport({url, "POST", "", "", ""});
    transport.HttpTransport({url, "", "", "", ""});
    ASSERT_TRUE(server.waitForRequests(6));
    const std::vector<std::string> requests = server.requests();
    // Worked through the order: after the fresh POST, the empty-method GET carries no body, and
    // after the HTTP/1.0 fetch the other transport's GET is back on HTTP/1.1. The empty POST
    // carries no Content- line left over from a=1, and the final GET equals the first.
    EXPECT_TRUE(requests[0].ends_with("Content-Length: 3\r\n\r\na=1"));
    EXPECT_EQ(requests[1], get);
    EXPECT_EQ(requests[2], fetch);
    EXPECT_EQ(requests[3], get);
    EXPECT_TRUE(requests[4].starts_with("POST /x HTTP/1.1\r\n"));
    EXPECT_EQ(requests[4].find("Content-"), std::string::npos);
    EXPECT_EQ(requests[5], get);
}

TEST_F(TransportBytes, ResponseHeadersComeBackRaw) {
    server.setReply(RawHttpServer::Reply("x", "200 OK", "X-Test: 1\r\n"));
    ExchangeNotes notes;
    transport.HttpTransport({server.url("/x"), "", "", "", ""}, &notes);
    // headers refers into notes, so after the second exchange it shows that exchange's header
    // text.
    const std::string& headers = notes.headers;
    EXPECT_TRUE(headers.starts_with("HTTP/1.1 200 OK\r\n"));
    EXPECT_NE(headers.find("X-Test: 1\r\n"), std::string::npos);
    EXPECT_FALSE(notes.neverSent);

    // A header block that does not fit the 1024-byte buffer comes back as blanks.
    server.setReply(
        RawHttpServer::Reply("x", "200 OK", "X-Big: " + std::string(1100, 'b') + "\r\n"));
    // The body still arrives even though its headers overflowed the buffer.
    EXPECT_EQ(transport.HttpTransport({server.url("/x"), "", "", "", ""}, &notes), "x");
    EXPECT_EQ(headers, std::string(1024, ' '));
}

TEST_F(TransportBytes, AZeroByteInTheBodyIsKeptAsBytesAndEndsTheText) {
    // The s suffix keeps the zero inside the reply. HttpTransport returns every byte, while
    // BodyText stops at the first zero and decodes only what precedes it.
    server.setReply(RawHttpServer::Reply("ok\0tail"s));
    const std::string bytes = Send({server.url("/x"), "POST", "", "", "a"});
    EXPECT_EQ(bytes, "ok\0tail"s);
    EXPECT_EQ(BodyText(bytes), "ok");
    EXPECT_EQ(BodyText("\xB3\xC9\xB9\xA6\0x"s), "成功");
}

TEST_F(TransportBytes, AnHttpErrorStatusIsAFailedExchange) {
    // An error status gives the empty string from both calls, not FailedExchange, and the error
    // page body is dropped.
    for (const char* status : {"404 Not Found", "500 Internal Server Error"}) {
        server.setReply(RawHttpServer::Reply("<html>error page</html>", status));
        EXPECT_EQ(transport.HttpTransport({server.url("/x"), "POST", "", "", "a"}), "") << status;
        EXPECT_EQ(transport.FetchUrl(server.url("/x")), "") << status;
    }
}

TEST_F(TransportBytes, AStalledAnswerEndsWithTheEmptyResult) {
    server.setStall(true);
    // The one-second timeout ends the wait on a stalled server with the empty string instead of
    // hanging the test.
    CurlTransport impatient({std::chrono::seconds(5), std::chrono::seconds(1)});
    EXPECT_EQ(impatient.HttpTransport({server.url("/x"), "", "", "", ""}), "");
}

TEST_F(TransportBytes, ACancelledExchangeEndsWithTheEmptyResult) {
    // The stall keeps the exchange waiting, so only the cancel flag, set from another thread after
    // 200 ms, can end it; the exchange then returns the empty string.
    server.setStall(true);
    CancelFlag cancel{false};
    std::thread canceller([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cancel = true;
    });
    EXPECT_EQ(transport.HttpTransport({server.url("/x"), "", "", "", ""}, nullptr, &cancel), "");
    canceller.join();
}

TEST(Transport, ARefusedConnectionGivesTheEmptyResult) {
    CurlTransport transport;
    // No listener is expected on this port, so the connection is refused and both calls give the
    // empty string.
    const std::string url =
        "http://127.0.0.1:" + std::to_string(testing::UnusedLoopbackPort()) + "/x";
    EXPECT_EQ(transport.HttpTransport({url, "POST", "", "", "a"}), "");
    EXPECT_EQ(transport.FetchUrl(url), "");
}

// A failed exchange says that nothing left only when that is certain: a request the server may
// have read (a stalled or error answer) may have done its work.
TEST_F(TransportBytes, OnlyAFailureBeforeTheRequestLeftCountsAsNeverSent) {
    // The one-second timeout keeps the stalled case short.
    CurlTransport impatient({std::chrono::seconds(5), std::chrono::seconds(1)});
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(testing::UnusedLoopbackPort()) + "/x";
    // The first three rows fail before any request leaves, so neverSent is true. In the stalled,
    // error-status and answered rows the request reached the server, so it is false.
    const struct {
        const char* name;
        std::string url;
        bool stall;
        std::string reply;
        bool neverSent;
    } cases[] = {
        {"connection refused", refused, false, "", true},
        {"name not resolved", "http://no-such-host.invalid/x", false, "", true},
        {"an address it cannot use", "ftp://127.0.0.1/x", false, "", true},
        {"answer stalled", server.url("/x"), true, "", false},
        {"error status", server.url("/x"), false, RawHttpServer::Reply("e", "500 Oops"), false},
        {"answered", server.url("/x"), false, RawHttpServer::Reply("ok"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setStall(c.stall);
        // The server's state carries over between rows. The stall flag is set on every row, but a
        // reply only when one is given, so rows that never reach the server leave the reply
        // unchanged.
        if (!c.reply.empty()) {
            server.setReply(c.reply);
        }
        ExchangeNotes notes;
        impatient.HttpTransport({c.url, "POST", "", "", "a"}, &notes);
        EXPECT_EQ(notes.neverSent, c.neverSent);
    }
}

TEST(Transport, TheAnswersDateIsReadFromItsHeaders) {
    // AnswerDate finds the Date header by name ignoring case, with or without a space after the
    // colon, and returns seconds since the epoch; 00:01:40 on the epoch's own day gives 100.
    // X-Date is a different header, and a value that is no HTTP date gives nothing.
    const struct {
        const char* headers;
        std::optional<std::int64_t> date;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nDate: Mon, 14 Dec 2026 15:59:58 GMT\r\n\r\n", 1797263998},
        {"HTTP/1.1 200 OK\r\nX-A: 1\r\ndate:Thu, 01 Jan 1970 00:01:40 GMT\r\n", 100},
        {"HTTP/1.1 200 OK\r\nX-Date: Mon, 14 Dec 2026 15:59:58 GMT\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nDate: yesterday-ish\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headers);
        EXPECT_EQ(AnswerDate(c.headers), c.date);
    }
}

TEST(Transport, ACookieSetByOneAnswerGoesBackWithTheNextRequest) {
    // httplib serves two routes: /set answers with a Set-Cookie header, and /echo returns the
    // request's Cookie header as its body.
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.Get("/set", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Set-Cookie", "PHPSESSID=abc123; Path=/");
        response.set_content("set", "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.get_header_value("Cookie"), "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&server] { server.listen_after_bind(); });
    // listen_after_bind runs on another thread, so requests wait until the server reports running
    // and none is refused.
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    CurlTransport first;
    EXPECT_EQ(first.HttpTransport({base + "/set", "", "", "", ""}), "set");
    // Another transport object, same process: the store is shared.
    CurlTransport second;
    EXPECT_EQ(second.HttpTransport({base + "/echo", "POST", "", "", "x"}), "PHPSESSID=abc123");

    // stop() ends listen_after_bind so that the serving thread can be joined.
    server.stop();
    serving.join();
}

// Every exchange of the process keeps its connection for the next one with the same host. The
// server sees the same requests whatever it does with its connections, only on fewer of them; a
// connection it closed meanwhile costs a fresh connect, never a failed exchange.
TEST(KeptConnections, RepeatedExchangesReuseOneConnectionWhileTheServerKeepsIt) {
    using Connections = RawHttpServer::Connections;
    // Worked counts: KeepAlive accepts one connection for all three exchanges, even though the
    // third comes from a new CurlTransport, because the kept connection is shared. In the other
    // cases each exchange needs a fresh connect and still answers ok.
    const struct {
        const char* name;
        Connections connections;
        std::size_t accepted;  // for three exchanges
    } cases[] = {
        {"the server closes each connection", Connections::CloseEach, 3},
        {"the server keeps them", Connections::KeepAlive, 1},
        {"the server closes them once idle", Connections::CloseWhenIdle, 3},
        // The request the close dropped goes again on a fresh connection.
        {"the server's close crosses the next request", Connections::CloseOnNextRequest, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawHttpServer server;
        server.setConnections(c.connections);
        CurlTransport transport;
        const HttpRequest post{server.url("/denglu.php"), "POST", "", "", "zb_#<>#a"};
        const HttpRequest get{server.url("/shuaxin.php"), "", "", "", ""};
        EXPECT_EQ(transport.HttpTransport(post), "ok");
        EXPECT_EQ(transport.HttpTransport(get), "ok");
        EXPECT_EQ(CurlTransport().HttpTransport(post), "ok");  // another transport, one cache
        ASSERT_TRUE(server.waitForRequests(3));
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_TRUE(requests[0].starts_with("POST /denglu.php HTTP/1.1\r\n"));
        EXPECT_TRUE(requests[0].ends_with("\r\n\r\nzb_#<>#a"));
        EXPECT_TRUE(requests[1].starts_with("GET /shuaxin.php HTTP/1.1\r\n"));
        // The third request is byte-identical to the first, and no Connection header is added to
        // ask for keeping or closing the connection.
        EXPECT_EQ(requests[2], requests[0]);
        EXPECT_EQ(requests[0].find("Connection"), std::string::npos);
        EXPECT_EQ(server.connections(), c.accepted);
    }
}

// A request marked as never to go twice opens a connection of its own, even beside a kept one:
// on a kept connection that died before answering, libcurl would send it again.
TEST(KeptConnections, ARequestThatMustNotGoTwiceNeverRidesAKeptConnection) {
    RawHttpServer server;
    server.setConnections(RawHttpServer::Connections::KeepAlive);
    // Worked count: the kept POST opens connection 1, and each fresh request opens its own, 2 and
    // then 3. The last kept POST reuses connection 1, so the count stays at 3.
    CurlTransport transport;
    HttpRequest kept{server.url("/shuaxin.php"), "POST", "", "", "zb_#<>#a"};
    HttpRequest once{server.url("/chongzhijiekou.php"), "POST", "", "", "zb_#<>#b"};
    once.freshConnection = true;
    EXPECT_EQ(transport.HttpTransport(kept), "ok");
    EXPECT_EQ(server.connections(), 1u);
    EXPECT_EQ(transport.HttpTransport(once), "ok");
    EXPECT_EQ(server.connections(), 2u);
    EXPECT_EQ(transport.HttpTransport(once), "ok");
    EXPECT_EQ(server.connections(), 3u);
    EXPECT_EQ(transport.HttpTransport(kept), "ok");  // the others still share a kept one
    EXPECT_EQ(server.connections(), 3u);
    ASSERT_TRUE(server.waitForRequests(4));
}

// libcurl sends a request again when its kept connection turns out dead, and counts those
// retries per handle; a handle kept with its options across exchanges must not let that count
// grow until an exchange fails (libcurl gives up at the sixth). Every exchange whose kept
// connection died succeeds on a fresh one, however often it happened before.
TEST(KeptConnections, AKeptConnectionThatDiedNeverFailsALaterExchange) {
    RawHttpServer server;
    server.setConnections(RawHttpServer::Connections::CloseOnNextRequest);
    CurlTransport transport;
    // Twelve rounds put more dead-connection resends on one handle than the six libcurl allows,
    // and every exchange must still answer ok.
    constexpr int kExchanges = 12;
    for (int i = 0; i < kExchanges; ++i) {
        EXPECT_EQ(transport.HttpTransport({server.url("/shuaxin.php"), "GET", "", "", ""}), "ok")
            << i;
        EXPECT_EQ(transport.FetchUrl(server.url("/tools/1.html")), "ok") << i;
    }
}

// The plain download asks HTTP/1.0, one request per connection: a server may end the connection
// after its answer even when its headers said it would keep it, so the connection is never kept
// for the next download (reusing one being closed fails the download).
TEST(KeptConnections, APlainDownloadNeverKeepsItsConnection) {
    RawHttpServer server;
    server.setConnections(RawHttpServer::Connections::KeepAlive);
    CurlTransport transport;
    // Three downloads from a server that keeps its connections still open three connections, one
    // per request.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(transport.FetchUrl(server.url("/tools/1.html")), "ok");
    }
    EXPECT_EQ(server.connections(), 3u);
}

// Every thread's exchanges keep connections of their own: libcurl's connection cache is never
// shared between transfers running at once.
TEST(KeptConnections, ExchangesOnSeveralThreadsKeepConnectionsOfTheirOwn) {
    RawHttpServer server;
    server.setConnections(RawHttpServer::Connections::KeepAlive);
    constexpr int kThreads = 4;
    constexpr int kExchanges = 10;
    // The counter is atomic because all four threads increment it.
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&server, &answered] {
            CurlTransport transport;
            for (int i = 0; i < kExchanges; ++i) {
                if (transport.HttpTransport({server.url("/x"), "POST", "", "", "a"}) == "ok") {
                    ++answered;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(answered, kThreads * kExchanges);
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kThreads * kExchanges));
    // 40 requests over fewer than 40 connections shows each thread reusing a kept connection of
    // its own.
    EXPECT_LT(server.connections(), static_cast<std::size_t>(kThreads * kExchanges));
}

TEST(RequestHeaders, DefaultsAreAddedOnlyWhenMissing) {
    // The caller's lines come first, then only the defaults that are missing. ACCEPT in capitals
    // suppresses the default Accept, and the mixed-case Post still earns the form type and
    // Content-Length 4 for abcd. Host and User-Agent are not part of this text.
    HttpRequest request{"http://h/x", "Post", "", "ACCEPT: text/html\r\n", "abcd"};
    EXPECT_EQ(CompleteRequestHeaders(request),
              "ACCEPT: text/html\r\nReferer: http://h/x\r\nAccept-Language: zh-cn\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 4\r\n");
    // With the body cleared, both Content- lines go and only Referer and Accept-Language are
    // added.
    request.body.clear();
    EXPECT_EQ(CompleteRequestHeaders(request),
              "ACCEPT: text/html\r\nReferer: http://h/x\r\nAccept-Language: zh-cn\r\n");
}

}  // namespace
}  // namespace velmora
