#pragma once

#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "rules/Clock.h"
#include "rules/DueWorker.h"
#include "rules/GuessThrottle.h"
#include "rules/PasswordCache.h"
#include "rules/SmsOutbox.h"
#include "server/ScriptRegistry.h"
#include "server/ServiceOptions.h"
#include "store/Store.h"

namespace httplib {
class Server;
}

namespace velmora::service {

class ConnectionGuard;

// The stand-in service: three HTTP servers on loopback (the scripts, the avatar files, the
// outside services) over one store.
class Service {
public:
    // Opens the store (and seeds the demo data into an empty one); throws when the database
    // cannot be opened. `console` receives the outbox messages.
    Service(ServiceOptions options, std::ostream& console);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Binds the three ports and starts serving (and completing recharge orders and withdrawals,
    // unless the options turn that off); false, with `error` set, when a port cannot be bound or
    // the TLS certificate and key cannot be used (nothing is left running then).
    bool Start(std::string& error);
    // Stops serving and completing; pending orders and withdrawals stay in the store for the next
    // start.
    void Stop();

    // Completes the recharge orders due by the service clock's now, as the worker does; how
    // many it completed. Tests call it after moving the clock.
    int CompleteDueOrders();
    // Completes the withdrawals whose arrival time has come by the service clock's now, as the
    // worker does; how many it completed.
    int CompleteDueWithdrawals();

    // The ports actually bound (differs from the options when they asked for port 0).
    int port() const { return port_; }
    int filePort() const { return filePort_; }
    int outsidePort() const { return outsidePort_; }
    const ServiceOptions& options() const { return options_; }
    // "https" with TLS, "http" without.
    std::string scheme() const { return options_.tls() ? "https" : "http"; }

    Store& store() { return *store_; }
    Clock& clock() { return clock_; }
    PasswordCache& passwords() { return passwords_; }
    ServiceContext& context() { return context_; }

private:
    void MountScripts();
    void MountFiles();
    void LogRequest(const std::string& script, const char* what);

    ServiceOptions options_;
    std::ostream& console_;
    std::mutex consoleMutex_;
    std::unique_ptr<Store> store_;
    SmsOutbox outbox_;
    Clock clock_;
    PasswordCache passwords_;
    GuessThrottle guesses_;
    CodeRateLimit smsCodes_;
    CodeRateLimit pictureCodes_;
    ServiceContext context_;
    ScriptRegistry registry_;
    DueWorker dueWorker_;
    // One a server, outliving it.
    std::vector<std::unique_ptr<ConnectionGuard>> guards_;
    std::unique_ptr<httplib::Server> scripts_;
    std::unique_ptr<httplib::Server> files_;
    std::unique_ptr<httplib::Server> outside_;
    std::thread scriptsThread_;
    std::thread filesThread_;
    std::thread outsideThread_;
    int port_ = 0;
    int filePort_ = 0;
    int outsidePort_ = 0;
};

}  // namespace velmora::service
