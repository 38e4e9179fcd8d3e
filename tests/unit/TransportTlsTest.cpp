#include <gtest/gtest.h>
#include <httplib.h>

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

// An https server on loopback that answers every GET and POST of "/x" with "ok", presenting the
// given certificate.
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

private:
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
        case Trust::SystemStore: break;
        case Trust::OwnCertificate: caFile = certificate.pemFile(); break;
        case Trust::OtherCertificate: caFile = other.pemFile(); break;
        case Trust::MissingFile: caFile = certificate.pemFile() + ".missing"; break;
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

}  // namespace
}  // namespace velmora
