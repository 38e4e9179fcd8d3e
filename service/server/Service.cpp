#include "server/Service.h"

#include <fcntl.h>
#include <httplib.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <thread>

#include "protocol/Gbk.h"
#include "rules/DemoData.h"
#include "rules/RechargeOrders.h"
#include "rules/Withdrawals.h"
#include "scripts/Answer.h"
#include "scripts/RecoveryPicture.h"
#include "scripts/Routes.h"
#include "server/ConnectionGuard.h"
#include "site/OutsideSite.h"
#include "site/TopUpPage.h"
#include "store/SqliteStatement.h"

namespace velmora::service {
namespace {

constexpr const char* kAnswerType = "text/html; charset=gbk";
constexpr time_t kKeepAliveSeconds = 1;

// The picture-code session named by the request's cookie, when it has the shape of one.
std::string SessionFromCookie(const httplib::Request& request) {
    const std::string cookies = request.get_header_value("Cookie");
    const std::string name = std::string(CaptchaCookie) + "=";
    std::size_t at = 0;
    while ((at = cookies.find(name, at)) != std::string::npos) {
        if (at == 0 || cookies[at - 1] == ' ' || cookies[at - 1] == ';') {
            const std::size_t start = at + name.size();
            const std::size_t end = cookies.find(';', start);
            const std::string value = cookies.substr(start, end - start);
            const bool hex = value.size() == 32 &&
                             value.find_first_not_of("0123456789abcdef") == std::string::npos;
            return hex ? value : std::string();
        }
        at += name.size();
    }
    return {};
}

// An HTTP date ("Mon, 14 Dec 2026 15:59:58 GMT"), written without the process's locale.
std::string HttpDate(std::int64_t at) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t moment = static_cast<std::time_t>(at);
    std::tm parts{};
    gmtime_r(&moment, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[parts.tm_wday],
                  parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
    return text;
}

void Configure(httplib::Server& server) {
    // Without it every answer on a reused connection waits for the peer's delayed ACK.
    server.set_tcp_nodelay(true);
    // An idle kept-alive connection holds one of the server's threads until it times out, and
    // stopping waits for it: one second keeps both short (the client reconnects at once).
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    // Pages and pictures outside the scripts (the payment page, the picture code): a database
    // that cannot be used just now is said so; nothing has changed either way.
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const StoreUnavailable& error) {
                std::cerr << "velmora-service: a page was refused, the database is unavailable: "
                          << error.what() << std::endl;
                response.status = 503;
                response.set_content(std::string(UnavailableWord), "text/plain; charset=utf-8");
            } catch (...) {
                response.status = 500;
                response.set_content("internal error", "text/plain");
            }
        });
}

// A plain server, or a TLS one with the options' certificate and key.
std::unique_ptr<httplib::Server> MakeServer(const ServiceOptions& options) {
    if (!options.tls()) {
        return std::make_unique<httplib::Server>();
    }
    return std::make_unique<httplib::SSLServer>(options.tlsCertificate.c_str(),
                                                options.tlsKey.c_str());
}

// Why the TLS server cannot serve with the options' certificate and key; empty when it can.
std::string TlsProblem(const httplib::Server& server, const ServiceOptions& options) {
    const auto* tls = dynamic_cast<const httplib::SSLServer*>(&server);
    if (tls == nullptr) {
        return {};
    }
    for (const auto& [what, file] :
         {std::pair{"certificate", &options.tlsCertificate}, std::pair{"key", &options.tlsKey}}) {
        if (!std::ifstream(*file)) {
            return std::string("cannot read the TLS ") + what + " " + *file;
        }
    }
    // Loading checks that the key is the certificate's.
    if (!tls->is_valid()) {
        return "cannot use the TLS certificate " + options.tlsCertificate + " and key " +
               options.tlsKey + ": not PEM, or the key is not the certificate's";
    }
    return {};
}

bool Bind(httplib::Server& server, const std::string& host, int wanted, int& bound) {
    if (wanted == 0) {
        bound = server.bind_to_any_port(host);
        return bound > 0;
    }
    bound = wanted;
    return server.bind_to_port(host, wanted);
}

// A database file made here is readable by its owner alone (SQLite gives its journal files the
// file's mode). One that exists is left as it is; one that cannot be made is named by the store.
const std::string& CreatePrivately(const std::string& path) {
    if (!path.empty() && path != ":memory:") {
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    return path;
}

void WaitUntilRunning(const httplib::Server& server) {
    for (int i = 0; i < 500 && !server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

Service::Service(ServiceOptions options, std::ostream& console)
    : options_(std::move(options)),
      console_(console),
      store_(std::make_unique<Store>(CreatePrivately(options_.database))),
      outbox_(console, options_.outboxFile),
      guesses_(options_.guesses),
      smsCodes_(options_.codes.smsPerMinute),
      pictureCodes_(options_.codes.picturesPerMinute),
      context_{*store_,
               outbox_,
               clock_,
               passwords_,
               options_.orderCompletionSeconds,
               /*outsideBaseUrl=*/std::string(),
               options_.maintenanceChannels,
               &guesses_,
               &smsCodes_,
               &pictureCodes_},
      dueWorker_({[this] { CompleteDueOrders(); }, [this] { CompleteDueWithdrawals(); }}),
      scripts_(MakeServer(options_)),
      files_(MakeServer(options_)),
      outside_(MakeServer(options_)) {
    if (options_.seedDemoData) {
        SeedDemoData(*store_, clock_);
    }
    for (const Route& route : ScriptRoutes()) {
        registry_.add(route.name, route.fieldCounts, route.handler, route.signing);
    }
    const std::array<httplib::Server*, 3> servers{scripts_.get(), files_.get(), outside_.get()};
    for (httplib::Server* server : servers) {
        Configure(*server);
        // Every answer tells the service's time, as a web server with a clock does: the client
        // judges the records' times by it, not by its own clock.
        server->set_post_routing_handler(
            [this](const httplib::Request&, httplib::Response& answer) {
                answer.set_header("Date", HttpDate(clock_.now()));
            });
        guards_.push_back(std::make_unique<ConnectionGuard>(options_.listener));
        guards_.back()->Install(*server);
    }
    MountScripts();
    MountFiles();
    MountOutsideSite(*outside_);
    MountTopUpPages(*outside_, *store_, clock_, ConnectionGuard::PostWithBody);
    for (std::size_t i = 0; i < servers.size(); ++i) {
        guards_[i]->RefuseOtherPosts(*servers[i]);
    }
}

Service::~Service() {
    Stop();
}

void Service::LogRequest(const std::string& script, const char* what) {
    if (!options_.logRequests) {
        return;
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                         .count();
    std::lock_guard lock(consoleMutex_);
    console_ << "[request " << now << "] " << script << " " << what << std::endl;
}

void Service::MountScripts() {
    // Read through a content reader: the plain body path refuses any form-encoded body (which
    // every client request is) above 8 KiB, too small for an avatar upload, and would not bound
    // a chunked one.
    scripts_->Post(R"(/([A-Za-z0-9_]+\.php))",
                   [this](const httplib::Request& request, httplib::Response& response,
                          const httplib::ContentReader& content) {
                       const std::string script = request.matches[1].str();
                       if (!registry_.has(script)) {
                           response.status = 404;
                           return;
                       }
                       LogRequest(script, "arrived");
                       std::string body;
                       if (!ConnectionGuard::ReadBody(content, body, response)) {
                           LogRequest(script, "refused");
                           return;
                       }
                       const std::string answer = registry_.Dispatch(
                           script, body, context_, SessionFromCookie(request), request.remote_addr);
                       // A slow service (tests): the work is done, the answer comes late.
                       if (const auto delay = options_.answerDelaysMs.find(script);
                           delay != options_.answerDelaysMs.end()) {
                           std::this_thread::sleep_for(std::chrono::milliseconds(delay->second));
                       }
                       if (options_.droppedAnswers.contains(script)) {
                           // The work is done and kept; the connection ends before the body.
                           LogRequest(script, "dropped");
                           response.set_chunked_content_provider(
                               kAnswerType, [](std::size_t, httplib::DataSink&) { return false; });
                           return;
                       }
                       LogRequest(script, "answered");
                       response.set_content(Utf8ToGbk(answer), kAnswerType);
                   });
    // The recovery window's picture code: GET, no fields, a PNG and the cookie of its session.
    scripts_->Get("/zhyzm.php", [this](const httplib::Request&, httplib::Response& response) {
        if (!pictureCodes_.Take(clock_.now())) {
            response.status = 503;
            response.set_header("Retry-After", "60");
            response.set_content("too many picture codes, try again in a minute", "text/plain");
            return;
        }
        const RecoveryPicture picture = IssueRecoveryPicture(context_);
        response.set_header("Set-Cookie", std::string(CaptchaCookie) + "=" + picture.session +
                                              "; Path=/; HttpOnly; SameSite=Lax");
        response.set_header("Cache-Control", "no-store");
        response.set_content(picture.png, "image/png");
    });
    // A trivial answer, for health checks and for measuring the server without any protocol work.
    scripts_->Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("velmora-service", "text/plain");
    });
}

void Service::MountFiles() {
    // Avatar files "zb_" + user name + ".a"; user names are 0-9 and a-z only.
    files_->Get(R"(/zb_([0-9a-z]{1,32})\.a)", [this](const httplib::Request& request,
                                                     httplib::Response& response) {
        const std::optional<std::string> jpeg = store_->AvatarOf(request.matches[1].str());
        if (!jpeg) {
            response.status = 404;
            return;
        }
        response.set_content(*jpeg, "image/jpeg");
    });
}

bool Service::Start(std::string& error) {
    const struct {
        httplib::Server* server;
        int wanted;
        int* bound;
        const char* what;
    } ports[] = {{scripts_.get(), options_.port, &port_, "script"},
                 {files_.get(), options_.filePort, &filePort_, "file"},
                 {outside_.get(), options_.outsidePort, &outsidePort_, "outside"}};
    if (const std::string problem = TlsProblem(*scripts_, options_); !problem.empty()) {
        error = problem;
        return false;
    }
    for (const auto& entry : ports) {
        const bool bound = Bind(*entry.server, options_.host, entry.wanted, *entry.bound);
        if (bound) {
            guards_[static_cast<std::size_t>(&entry - ports)]->WidenBacklog(*entry.server);
        }
        if (!bound) {
            error = std::string("cannot listen on ") + options_.host + ":" +
                    std::to_string(entry.wanted) + " (" + entry.what + " port)";
            if (entry.wanted > 0 && entry.wanted < 1024) {
                error += "; ports below 1024 need root, choose another with its option";
            }
            for (const auto& other : ports) {
                other.server->stop();
            }
            return false;
        }
    }
    // Payment links name the outside site as the client reaches it: the address the service
    // listens on, or loopback when that is every address.
    std::string linkHost = options_.host;
    if (linkHost == "0.0.0.0" || linkHost == "::") {
        linkHost = "127.0.0.1";
    } else if (linkHost.find(':') != std::string::npos) {
        linkHost = "[" + linkHost + "]";  // an IPv6 address
    }
    context_.outsideBaseUrl =
        scheme() + "://" + linkHost + ":" + std::to_string(outsidePort_) + "/";
    scriptsThread_ = std::thread([this] { scripts_->listen_after_bind(); });
    filesThread_ = std::thread([this] { files_->listen_after_bind(); });
    outsideThread_ = std::thread([this] { outside_->listen_after_bind(); });
    WaitUntilRunning(*scripts_);
    WaitUntilRunning(*files_);
    WaitUntilRunning(*outside_);
    if (options_.completeOrdersInBackground) {
        dueWorker_.Start();
    }
    return true;
}

int Service::CompleteDueOrders() {
    return velmora::service::CompleteDueOrders(*store_, clock_.now());
}

int Service::CompleteDueWithdrawals() {
    return velmora::service::CompleteDueWithdrawals(*store_, clock_.now());
}

void Service::Stop() {
    dueWorker_.Stop();
    for (httplib::Server* server : {scripts_.get(), files_.get(), outside_.get()}) {
        server->stop();
    }
    for (std::thread* thread : {&scriptsThread_, &filesThread_, &outsideThread_}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
}

}  // namespace velmora::service
