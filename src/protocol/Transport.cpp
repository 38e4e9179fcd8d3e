#include "protocol/Transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "protocol/Gbk.h"
#include "protocol/Response.h"
#include "protocol/Url.h"

namespace velmora {
namespace {

constexpr std::size_t kResponseHeaderLimit = 1024;

bool ContainsHeader(std::string_view headers, std::string_view nameColonBlank) {
    return AsciiLower(headers).find(AsciiLower(nameColonBlank)) != std::string::npos;
}

// A control character in an address would end the request line or the Referer line early and
// let the rest of the address be read as headers of its own.
bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// The process-wide store of cookies, resolved names and TLS sessions: libcurl's cookie engine,
// DNS cache and TLS session cache over one share handle, each behind its own lock, so exchanges on
// any thread share them. Connections are not in it: libcurl's shared connection cache is not safe
// between threads that run transfers at once, so each easy handle keeps its own (see `Lease`).
// The store is created once and deliberately never freed, so that an exchange still running on a
// worker thread while the program ends cannot touch a destroyed store.
class SharedStore {
public:
    static CURLSH* Handle() {
        static SharedStore* instance = new SharedStore();
        return instance->share_;
    }

private:
    SharedStore() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        share_ = curl_share_init();
        curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &SharedStore::Lock);
        curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &SharedStore::Unlock);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }

    static std::mutex& MutexFor(curl_lock_data data) {
        static std::mutex mutexes[CURL_LOCK_DATA_LAST];
        return mutexes[data < CURL_LOCK_DATA_LAST ? data : 0];
    }
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void*) { MutexFor(data).lock(); }
    static void Unlock(CURL*, curl_lock_data data, void*) { MutexFor(data).unlock(); }

    CURLSH* share_ = nullptr;
};

struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

struct Exchange {
    std::string body;
    std::string headers;
    const CancelFlag* cancel = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Exchange*>(user)->body.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* exchange = static_cast<Exchange*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        exchange->headers.clear();  // a redirect or an interim answer: keep the final block only
    }
    exchange->headers.append(line);
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const CancelFlag* cancel = static_cast<Exchange*>(user)->cancel;
    return cancel != nullptr && cancel->load() ? 1 : 0;
}

void Append(HeaderList& list, const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown != nullptr) {
        list.release();
        list.reset(grown);
    }
}

// Header text ("Name: value\r\n" lines) as libcurl's list, one entry a line.
void AppendLines(HeaderList& list, std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) {
            Append(list, std::string(line));
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 2);
    }
}

// An easy handle for one exchange, taken from the handles earlier exchanges gave back or made
// new. A handle belongs to one exchange at a time, on whatever thread runs it, and keeps what
// makes the next exchange cheap:
// - its own connections: a kept-alive connection is used again by this handle only, never by
//   two threads at once;
// - the options every exchange of its kind sets alike (`setup`: the kind, the transport's
//   timeouts and CA file). A handle last used for another setup is reset (its connections stay)
//   and set up again. Every option an exchange sets for itself, each exchange of the kind sets,
//   so nothing of the previous exchange's request is left to the next.
// The idle handles are few and, like the shared store, never freed: a worker may still return one
// while the program ends.
class Lease {
public:
    explicit Lease(std::string setup) : setup_(std::move(setup)) {
        {
            const std::lock_guard lock(Idle().mutex);
            std::vector<IdleHandle>& handles = Idle().handles;
            // The handle given back last has the connection most likely still open.
            auto same = std::find_if(handles.rbegin(), handles.rend(),
                                     [this](const IdleHandle& h) { return h.setup == setup_; });
            if (same != handles.rend()) {
                handle_ = same->handle;
                ready_ = true;
                handles.erase(std::next(same).base());
            } else if (!handles.empty()) {
                handle_ = handles.front().handle;
                handles.erase(handles.begin());
            }
        }
        if (handle_ != nullptr && !ready_) {
            curl_easy_reset(handle_);
        } else if (handle_ == nullptr) {
            handle_ = curl_easy_init();
        }
    }
    ~Lease() {
        if (handle_ == nullptr) {
            return;
        }
        {
            const std::lock_guard lock(Idle().mutex);
            if (Idle().handles.size() < kIdleHandles) {
                Idle().handles.push_back({handle_, ready_ ? std::move(setup_) : std::string()});
                return;
            }
        }
        curl_easy_cleanup(handle_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    CURL* get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Whether the handle already holds the options of its setup.
    bool ready() const { return ready_; }
    void setReady() { ready_ = true; }
    // The handle is to be reset before its next exchange.
    void setSpent() { ready_ = false; }

private:
    // The user's exchange and the client's own work each keep a handle of each kind.
    static constexpr std::size_t kIdleHandles = 4;
    struct IdleHandle {
        CURL* handle;
        std::string setup;  // empty when it holds no setup's options
    };
    struct Handles {
        std::mutex mutex;
        std::vector<IdleHandle> handles;
    };
    static Handles& Idle() {
        static Handles* idle = new Handles();
        return *idle;
    }
    CURL* handle_ = nullptr;
    std::string setup_;
    bool ready_ = false;
};

// What a handle's common options depend on, for `Lease`.
std::string SetupOf(std::string_view kind, const TransportTimeouts& timeouts,
                    const std::string& caFile) {
    return std::string(kind) + ' ' + std::to_string(timeouts.connect.count()) + ' ' +
           std::to_string(timeouts.stall.count()) + ' ' + caFile;
}

// Sets every option of an exchange but its address, method and headers on the leased handle:
// those common to its setup unless the handle holds them already, and always where this
// exchange's answer goes.
bool Prepare(Lease& handle, const TransportTimeouts& timeouts, const std::string& caFile,
             Exchange& exchange) {
    if (!handle) {
        return false;
    }
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &exchange);
    if (handle.ready()) {
        return true;
    }
    curl_easy_setopt(h, CURLOPT_SHARE, SharedStore::Handle());
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, "");  // the cookie engine on, in memory only
    curl_easy_setopt(h, CURLOPT_USERAGENT, std::string(UserAgent).c_str());
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeouts.connect.count()));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts.stall.count()));
    // An https server proves who it is, always; a connection verified against one set of CA
    // certificates is never reused by an exchange that trusts another (libcurl compares them).
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.empty()) {
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
    }
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    handle.setReady();
    return true;
}

// Redirects go to the same scheme or a stronger one: an exchange that began over https never
// follows a redirect to http, which would resend its body (passwords) in the clear.
void LimitRedirects(CURL* handle, std::string_view url) {
    const bool secure = url.size() >= 6 && AsciiLower(url.substr(0, 6)) == "https:";
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
}

// Failures that end an exchange before any byte of its request is written: nothing reached the
// service.
bool NeverSent(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return true;
        default:
            return false;
    }
}

// Runs the prepared exchange. Any failure (no connection, a dropped or stalled transfer, an
// HTTP error status, a cancel) gives the empty result: a partly read answer is never handed on.
// `neverSent`, when given, tells a failure that surely sent nothing.
//
// libcurl counts, per easy handle, the requests it sent again because a kept connection turned out
// dead, and fails the sixth with a send error; only a reset clears the count, not a finished
// transfer. So a handle is kept with its options only after an exchange that went well on a
// connection it already had; after a new connection (every retry makes one) or a failure it is
// reset before its next exchange.
bool Perform(Lease& handle, bool* neverSent = nullptr) {
    CURL* h = handle.get();
    const CURLcode code = curl_easy_perform(h);
    if (neverSent != nullptr) {
        *neverSent = NeverSent(code);
    }
    long connects = 0;
    curl_easy_getinfo(h, CURLINFO_NUM_CONNECTS, &connects);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    const bool ok = code == CURLE_OK && status > 0 && status < 400;
    if (!ok || connects != 0) {
        handle.setSpent();
    }
    return ok;
}

}  // namespace

const std::string& FailedExchange() {
    static const std::string failed(255, '\0');
    return failed;
}

std::string BodyText(std::string_view body) {
    return GbkToUtf8(CutAtZero(body));
}

bool IsGetMethod(std::string_view method) {
    return method.empty() || AsciiLower(method) == "get";
}

bool IsPostMethod(std::string_view method) {
    return AsciiLower(method) == "post";
}

std::string CompleteRequestHeaders(const HttpRequest& request) {
    std::string headers = request.headers;
    if (!ContainsHeader(request.headers, "Accept: ")) {
        headers.append(DefaultAcceptLine);
    }
    if (!ContainsHeader(request.headers, "Referer: ")) {
        headers.append("Referer: ").append(request.url).append("\r\n");
    }
    if (!ContainsHeader(request.headers, "Accept-Language: ")) {
        headers.append(DefaultLanguageLine);
    }
    if (IsPostMethod(request.method) && !request.body.empty()) {
        if (!ContainsHeader(request.headers, "Content-Type: ")) {
            headers.append(FormContentTypeLine);
        }
        headers.append("Content-Length: ")
            .append(std::to_string(request.body.size()))
            .append("\r\n");
    }
    return headers;
}

std::string CaFileFromEnvironment() {
    const char* value = std::getenv(CaFileVariable);
    return value == nullptr ? std::string() : std::string(value);
}

CurlTransport::CurlTransport(TransportTimeouts timeouts, std::string caFile)
    : timeouts_(timeouts), caFile_(std::move(caFile)) {
    SharedStore::Handle();
}

std::optional<std::int64_t> AnswerDate(std::string_view headers) {
    // Header names are case-insensitive; the value runs to the end of its line.
    const std::string lower = AsciiLower(headers);
    std::size_t at = lower.starts_with("date:") ? 0 : lower.find("\ndate:");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    at = lower.find(':', at) + 1;
    const std::size_t end = headers.find_first_of("\r\n", at);
    const std::string value(headers.substr(at, end == std::string_view::npos ? end : end - at));
    const time_t moment = curl_getdate(value.c_str(), nullptr);
    if (moment <= 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(moment);
}

std::string CurlTransport::HttpTransport(const HttpRequest& request, ExchangeNotes* notes,
                                         const CancelFlag* cancel) {
    if (notes != nullptr) {
        *notes = ExchangeNotes{};
        notes->neverSent = true;  // until the exchange is started
    }
    const bool get = IsGetMethod(request.method);
    const bool post = IsPostMethod(request.method);
    const std::optional<UrlParts> address = ReadUrl(request.url);
    if ((!get && !post) || !address || (address->scheme != "http" && address->scheme != "https") ||
        address->portNumber == 0 || HasControlCharacter(request.url) ||
        HasControlCharacter(request.method) || HasControlCharacter(request.proxy)) {
        return FailedExchange();
    }

    Exchange exchange;
    exchange.cancel = cancel;
    Lease handle(SetupOf("http", timeouts_, caFile_));
    if (!Prepare(handle, timeouts_, caFile_, exchange)) {
        return FailedExchange();
    }
    CURL* h = handle.get();
    // The connection always goes to the lower-case host; the Referer keeps the caller's spelling.
    curl_easy_setopt(h, CURLOPT_URL, address->target.c_str());
    LimitRedirects(h, address->target);

    std::string proxy = request.proxy;
    proxy.erase(std::remove(proxy.begin(), proxy.end(), ' '), proxy.end());
    const std::string proxyUrl = proxy.empty() ? std::string() : "http://" + proxy;
    // An empty proxy switches off any proxy from the environment too: a direct connection.
    curl_easy_setopt(h, CURLOPT_PROXY, proxyUrl.c_str());
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, request.freshConnection ? 1L : 0L);

    HeaderList headers;
    AppendLines(headers, CompleteRequestHeaders(request));
    // The request line keeps the method exactly as the caller spelled it.
    const std::string method = request.method.empty() ? std::string("GET") : request.method;
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (post && !request.body.empty()) {
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.data());
        Append(headers, "Expect:");  // the whole body goes at once, never behind "100 Continue"
    } else {
        // GET, and a POST with nothing to send: no body and no body headers.
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

    bool neverSent = false;
    const bool ok = Perform(handle, &neverSent);
    if (notes != nullptr) {
        notes->headers = exchange.headers.size() <= kResponseHeaderLimit
                             ? exchange.headers
                             : std::string(kResponseHeaderLimit, ' ');
        notes->date = AnswerDate(exchange.headers);
        notes->neverSent = neverSent;
    }
    return ok ? std::move(exchange.body) : std::string();
}

std::string CurlTransport::FetchUrl(const std::string& url, const CancelFlag* cancel) {
    if (url.empty() || HasControlCharacter(url)) {
        return {};
    }
    Exchange exchange;
    exchange.cancel = cancel;
    Lease handle(SetupOf("fetch", timeouts_, caFile_));
    if (!Prepare(handle, timeouts_, caFile_, exchange)) {
        return {};
    }
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    LimitRedirects(h, url);
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    // One request per connection, as HTTP/1.0 has it: a connection kept after such an answer is
    // one the server is closing, and reusing it fails.
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    HeaderList headers;
    Append(headers, "Accept: */*");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    return Perform(handle) ? std::move(exchange.body) : std::string();
}

}  // namespace velmora
