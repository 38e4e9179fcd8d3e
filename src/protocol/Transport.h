#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// One HTTP exchange as the callers describe it.
struct HttpRequest {
    std::string url;      // "http[s]://host[:port]/path?query"
    std::string method;   // "GET" or "POST" in any letter case; empty means GET
    std::string proxy;    // "host:port"; empty (or blanks only) means a direct connection
    std::string headers;  // extra header lines, each ending in CR LF; usually empty
    std::string body;     // bytes; only sent with POST
    // Never on a kept connection. libcurl sends a request again on a new connection when a kept
    // one turns out dead before the first answer byte; a request that moves money must not go
    // twice, since the service may have done its work before the connection died.
    bool freshConnection = false;
};

// Set from another thread to end an exchange early; the exchange then gives the empty result.
using CancelFlag = std::atomic<bool>;

// What an exchange tells besides its body.
struct ExchangeNotes {
    // The raw header block of the final answer; blanks when it does not fit 1024 bytes.
    std::string headers;
    // The moment the answer's "Date" header names (seconds since the epoch), where it has one.
    std::optional<std::int64_t> date;
    // True only when it is certain that no byte of the request left: the name did not resolve,
    // the connection was refused or its TLS handshake failed, or the address could not be used.
    // Every other failure may have reached the service.
    bool neverSent = false;
};

// The moment an answer's "Date" header names (seconds since the epoch); none without a header
// that reads as an HTTP date.
std::optional<std::int64_t> AnswerDate(std::string_view headers);

// How HTTP reaches the service and the outside services. The client's panes and the tests talk
// to this interface; `CurlTransport` is the real one.
class Transport {
public:
    virtual ~Transport() = default;

    // One complete exchange. Returns every body byte read; the empty result (or the failure
    // result, see `FailedExchange`) when the exchange failed. `notes`, when given, receives the
    // answer's header block and whether a failed request surely never left.
    virtual std::string HttpTransport(const HttpRequest& request, ExchangeNotes* notes = nullptr,
                                      const CancelFlag* cancel = nullptr) = 0;

    // A plain download (HTTP/1.0, "Accept: */*"). Empty bytes when nothing could be read.
    virtual std::string FetchUrl(const std::string& url, const CancelFlag* cancel = nullptr) = 0;
};

// Hands every exchange through `inner` with one cancel flag of its own, whatever the caller
// gives: work that runs on its own (a poll) is abandoned at once through its flag.
class CancellableTransport final : public Transport {
public:
    CancellableTransport(Transport& inner, const CancelFlag* cancel)
        : inner_(inner), cancel_(cancel) {}
    std::string HttpTransport(const HttpRequest& request, ExchangeNotes* notes,
                              const CancelFlag*) override {
        return inner_.HttpTransport(request, notes, cancel_);
    }
    std::string FetchUrl(const std::string& url, const CancelFlag*) override {
        return inner_.FetchUrl(url, cancel_);
    }

private:
    Transport& inner_;
    const CancelFlag* cancel_;
};

// What `HttpTransport` gives when the exchange could not even be started (an address it cannot
// use, a method other than GET or POST): 255 zero bytes, which read as text are the empty text.
const std::string& FailedExchange();

// The text form of a body: the bytes before the first zero byte, read as GBK, as UTF-8.
std::string BodyText(std::string_view body);

// The fixed values every exchange carries.
inline constexpr std::string_view UserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
inline constexpr std::string_view DefaultAcceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";
inline constexpr std::string_view DefaultLanguageLine = "Accept-Language: zh-cn\r\n";
inline constexpr std::string_view FormContentTypeLine =
    "Content-Type: application/x-www-form-urlencoded\r\n";

// The header text of an exchange: the caller's lines followed by the defaults the caller did not
// give itself (Accept, Referer, Accept-Language; for a POST with a body Content-Type, and always
// Content-Length). Only meaningful for GET and POST: other methods are never sent.
std::string CompleteRequestHeaders(const HttpRequest& request);
bool IsGetMethod(std::string_view method);
bool IsPostMethod(std::string_view method);

struct TransportTimeouts {
    std::chrono::seconds connect{60};  // to open the connection
    std::chrono::seconds stall{30};    // with no byte moving either way
};

// The environment variable naming a file of CA certificates (PEM) that the transport trusts in
// place of the system's bundle file (libcurl's CA folder, /etc/ssl/certs on Debian, stays
// trusted); unset or empty, the system's bundle.
inline constexpr const char* CaFileVariable = "VELMORA_CA_FILE";
// The value of `CaFileVariable`, or the empty text.
std::string CaFileFromEnvironment();

// The real transport over libcurl. Cookies and connections live in one store shared by every
// exchange of the process: a cookie set by one answer goes back with the next request to that
// host, and repeated exchanges with one host reuse one kept-alive connection (one the server has
// closed meanwhile is replaced by a fresh one, unseen by the caller). An answer with an HTTP error
// status (400 and above) is a failed exchange: its body is an error page of the web server, not
// the service's words. An https server's certificate is always verified, against the system's
// certificates or `caFile` when it is given (see `CaFileVariable`); a server that fails the check
// is a failed exchange.
// Thread-safe: exchanges may run on any thread, several at once.
class CurlTransport final : public Transport {
public:
    explicit CurlTransport(TransportTimeouts timeouts = {},
                           std::string caFile = CaFileFromEnvironment());

    std::string HttpTransport(const HttpRequest& request, ExchangeNotes* notes = nullptr,
                              const CancelFlag* cancel = nullptr) override;
    std::string FetchUrl(const std::string& url, const CancelFlag* cancel = nullptr) override;

private:
    TransportTimeouts timeouts_;
    std::string caFile_;
};

}  // namespace velmora
