// velmora-service: the stand-in of the service, on loopback.
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "rules/DemoData.h"
#include "server/Service.h"

using velmora::service::Service;
using velmora::service::ServiceOptions;

namespace {

// The demo accounts the database holds, by name and level. No password is ever printed: the
// demo ones are in service/README.md.
void PrintDemoAccounts(Service& service) {
    bool any = false;
    // Only demo accounts the store actually holds are listed, and the heading is printed before
    // the first one found, so a database without any prints nothing.
    for (const auto& demo : velmora::service::DemoAccounts()) {
        const auto account = service.store().FindAccount(demo.name);
        if (!account) {
            continue;
        }
        if (!any) {
            std::cout << "Demo accounts (their passwords are in service/README.md):\n";
            any = true;
        }
        std::cout << "  " << demo.name << "  " << account->level << "\n";
    }
}

// Whether `host` is a loopback address (or a name for one).
bool IsLoopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.starts_with("127.");
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<ServiceOptions> options = velmora::service::ParseServiceOptions(
        std::vector<std::string>(argv + 1, argv + argc), error);
    // No options with an empty error means the usage alone is printed and the exit status is 0; a
    // non-empty error is printed before the usage and gives status 2.
    if (!options) {
        std::cerr << (error.empty() ? "" : "velmora-service: " + error + "\n")
                  << velmora::service::ServiceUsage();
        return error.empty() ? 0 : 2;
    }

    // The servers' threads inherit this mask, so SIGINT and SIGTERM reach only sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This is done before the Service is built, so every thread it starts already has the mask and
    // the signal cannot stop the process inside a server thread.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        Service service(*options, std::cout);
        if (!service.Start(error)) {
            std::cerr << "velmora-service: " << error << "\n";
            return 1;
        }
        // All three listeners share the scheme and host and differ only by port.
        const std::string base = service.scheme() + "://" + options->host + ":";
        std::cout << "velmora-service: database " << options->database << "\n"
                  << "  scripts          " << base << service.port() << "/\n"
                  << "  avatar files     " << base << service.filePort() << "/\n"
                  << "  outside services " << base << service.outsidePort() << "/\n";
        // This is only a warning: plain HTTP on another address still runs.
        if (!options->tls() && !IsLoopback(options->host)) {
            std::cerr << "velmora-service: warning: listening on " << options->host
                      << " beyond this machine over plain HTTP: passwords cross the network in "
                         "the clear; give --tls-cert and --tls-key, or --host 127.0.0.1\n";
        }
        PrintDemoAccounts(service);
        std::cout << "SMS messages are printed here"
                  << (options->outboxFile.empty() ? "" : " and appended to " + options->outboxFile)
                  << ". Stop with Ctrl+C." << std::endl;

        int signal = 0;
        // The main thread waits here until SIGINT or SIGTERM arrives; which of the two arrived is
        // not used.
        sigwait(&stopSignals, &signal);
        std::cout << "velmora-service: stopping" << std::endl;
        // Stop runs before the Service is destroyed at the end of the try block.
        service.Stop();
    } catch (const std::exception& failure) {
        std::cerr << "velmora-service: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
