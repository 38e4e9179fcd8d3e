#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "ScriptedTransport.h"
#include "TestCertificate.h"
#include "protocol/Script.h"
#include "protocol/Transport.h"

namespace velmora {
namespace {

using testing::TestCertificate;

// An https server on loopback that answers every GET and POST of "/x" with "ok", and of
// "/moved/CODE" with the redirect CODE to the address set by redirectTo, presenting the given
// certificate.
class TlsServer {
public:
    explicit TlsServer(const TestCertificate& certificate)
        : server_(certificate.certificate(), certificate.key()) {
        server_.Get("/x", [this](const httplib::Request&, httplib::Response& response) {
            ++answered_;
            response.set_content("ok", "text/plain");
        });
        server_.Post("/x", [this](const httplib::Request&, httplib::Response& response) {
            ++answered_;
            response.set_content("ok", "text/plain");
        });
        const auto moved = [this](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1].str());
            response.set_header("Location", redirectTo_);
        };
        server_.Get(R"(/moved/(\d+))", moved);
        server_.Post(R"(/moved/(\d+))", moved);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ~TlsServer() {
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    int answered() const { return answered_; }
    void redirectTo(const std::string& url) { redirectTo_ = url; }

private:
    std::string redirectTo_;
    httplib::SSLServer server_;
    int port_ = 0;
    std::atomic<int> answered_{0};
    std::thread thread_;
};

enum class Trust { SystemStore, OwnCertificate, OtherCertificate, MissingFile };

TEST(HttpsTransport, TheServerIsTrustedOnlyWhenItsCertificateVerifies) {
    const TestCertificate other({"IP:127.0.0.1"});
    const struct {
        const char* name;
        const char* certificateNames;
        Trust trust;
        bool answered;
    } cases[] = {
        {"a self-signed server, the system store", "IP:127.0.0.1", Trust::SystemStore, false},
        {"its certificate trusted", "IP:127.0.0.1", Trust::OwnCertificate, true},
        {"another certificate trusted", "IP:127.0.0.1", Trust::OtherCertificate, false},
        {"trusted, but made out to another host", "DNS:elsewhere.example", Trust::OwnCertificate,
         false},
        {"a CA file that is not there", "IP:127.0.0.1", Trust::MissingFile, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TestCertificate certificate({c.certificateNames});
        TlsServer server(certificate);
        std::string caFile;
        switch (c.trust) {
            case Trust::SystemStore:
                break;
            case Trust::OwnCertificate:
                caFile = certificate.pemFile();
                break;
            case Trust::OtherCertificate:
                caFile = other.pemFile();
                break;
            case Trust::MissingFile:
                caFile = certificate.pemFile() + ".missing";
                break;
        }
        CurlTransport transport({}, caFile);
        const std::string expected = c.answered ? "ok" : "";
        EXPECT_EQ(transport.HttpTransport({server.url("/x"), "POST", "", "", "a=1"}), expected);
        EXPECT_EQ(transport.FetchUrl(server.url("/x")), expected);
        EXPECT_EQ(server.answered(), c.answered ? 2 : 0);
    }
}

TEST(HttpsTransport, TheCaFileComesFromTheEnvironment) {
    const TestCertificate certificate({"IP:127.0.0.1", "DNS:localhost"});
    TlsServer server(certificate);
    setenv(CaFileVariable, certificate.pemFile().c_str(), 1);
    EXPECT_EQ(CaFileFromEnvironment(), certificate.pemFile());
    CurlTransport trusting;
    unsetenv(CaFileVariable);
    EXPECT_EQ(CaFileFromEnvironment(), "");
    CurlTransport systemStore;

    EXPECT_EQ(trusting.HttpTransport({server.url("/x"), "", "", "", ""}), "ok");
    // The connection the trusting transport verified and keeps is not one the other may use.
    EXPECT_EQ(systemStore.HttpTransport({server.url("/x"), "", "", "", ""}), "");
    EXPECT_EQ(trusting.HttpTransport({server.url("/x"), "", "", "", ""}), "ok");
    EXPECT_EQ(server.answered(), 2);
}

TEST(HttpsTransport, AServerThatFailsVerificationIsANetworkFailure) {
    const TestCertificate certificate({"IP:127.0.0.1"});
    TlsServer server(certificate);
    CurlTransport transport({}, "");
    const ScriptResult result =
        CallServerScript(transport, server.url("/"), "x", {"user01", "pass"});
    EXPECT_EQ(result.outcome, ScriptOutcome::NetworkFailure);
    EXPECT_EQ(server.answered(), 0);
}

TEST(HttpsTransport, RedirectsNeverLeadFromHttpsToHttp) {
    const TestCertificate certificate({"IP:127.0.0.1"});
    TlsServer secure(certificate);
    // A plain server that would read the body resent to it.
    httplib::Server plain;
    std::atomic<int> plainAnswered{0};
    const auto answer = [&plainAnswered](const httplib::Request&, httplib::Response& response) {
        ++plainAnswered;
        response.set_content("ok", "text/plain");
    };
    plain.Get("/x", answer);
    plain.Post("/x", answer);
    plain.Get("/up", [&secure](const httplib::Request&, httplib::Response& response) {
        response.status = 302;
        response.set_header("Location", secure.url("/x"));
    });
    const int plainPort = plain.bind_to_any_port("127.0.0.1");
    std::thread plainThread([&plain] { plain.listen_after_bind(); });
    while (!plain.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::string plainX = "http://127.0.0.1:" + std::to_string(plainPort) + "/x";
    const struct {
        const char* status;
        const char* method;
        bool toPlain;
        bool followed;
    } cases[] = {
        {"307", "POST", true, false}, {"308", "POST", true, false}, {"302", "GET", true, false},
        {"301", "GET", true, false},  {"307", "POST", false, true}, {"302", "GET", false, true},
    };
    CurlTransport transport({}, certificate.pemFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.method +
                     (c.toPlain ? " to http" : " to https"));
        secure.redirectTo(c.toPlain ? plainX : secure.url("/x"));
        const int securedBefore = secure.answered();
        const int plainBefore = plainAnswered;
        const std::string url = secure.url(std::string("/moved/") + c.status);
        EXPECT_EQ(transport.HttpTransport({url, c.method, "", "", "password=secret"}),
                  c.followed ? "ok" : "");
        EXPECT_EQ(plainAnswered - plainBefore, 0);
        EXPECT_EQ(secure.answered() - securedBefore, c.followed ? 1 : 0);
        if (std::string(c.method) == "GET") {
            EXPECT_EQ(transport.FetchUrl(url), c.followed ? "ok" : "");
            EXPECT_EQ(plainAnswered - plainBefore, 0);
        }
    }
    // Plain http may still move to https.
    EXPECT_EQ(transport.HttpTransport(
                  {"http://127.0.0.1:" + std::to_string(plainPort) + "/up", "", "", "", ""}),
              "ok");
    plain.stop();
    plainThread.join();
}

}  // namespace
}  // namespace velmora
