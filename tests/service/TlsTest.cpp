// The service over TLS (--tls-cert, --tls-key) with a certificate made for the test: a client
// that trusts it (its CA file) is answered on every port; one that does not refuses the
// connection; a certificate and key the service cannot use stop the start.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "protocol/Version.h"
#include "rules/PasswordHash.h"
#include "server/Service.h"

namespace velmora::service::testing {
namespace {

namespace fs = std::filesystem;

// A self-signed certificate for 127.0.0.1 and localhost and its private key, made now into a
// folder of their own (the key readable by its owner only) and removed afterwards. The
// certificate is its own CA: a client given it as its CA file trusts the service.
class TestCertificate {
public:
    TestCertificate() : folder_(fs::temp_directory_path() / ("velmora-tls-" + RandomToken())) {
        fs::create_directories(folder_);
        chmod(folder_.c_str(), 0700);
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        if (key == nullptr || certificate == nullptr) {
            ADD_FAILURE() << "cannot make a key";
            return;
        }
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("velmora test"), -1, -1,
                                   0);
        X509_set_issuer_name(certificate, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        for (const auto& [nid, value] :
             {std::pair{NID_basic_constraints, "critical,CA:TRUE"},
              std::pair{NID_key_usage, "critical,digitalSignature,keyCertSign"},
              std::pair{NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost"}}) {
            X509_EXTENSION* extension =
                X509V3_EXT_conf_nid(nullptr, &context, nid, const_cast<char*>(value));
            X509_add_ext(certificate, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(certificate, key, EVP_sha256());
        if (FILE* out = std::fopen(certificateFile().c_str(), "w")) {
            PEM_write_X509(out, certificate);
            std::fclose(out);
        }
        if (FILE* out = std::fopen(keyFile().c_str(), "w")) {
            chmod(keyFile().c_str(), 0600);
            PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
            std::fclose(out);
        }
        X509_free(certificate);
        EVP_PKEY_free(key);
    }
    ~TestCertificate() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string certificateFile() const { return (folder_ / "service.crt").string(); }
    std::string keyFile() const { return (folder_ / "service.key").string(); }
    fs::path folder() const { return folder_; }

private:
    fs::path folder_;
};

ServiceOptions TlsOptions(const std::string& certificate, const std::string& key) {
    ServiceOptions options;
    options.port = 0;
    options.filePort = 0;
    options.outsidePort = 0;
    options.database = ":memory:";
    options.completeOrdersInBackground = false;
    options.tlsCertificate = certificate;
    options.tlsKey = key;
    return options;
}

class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_unique<Service>(
            TlsOptions(certificate_.certificateFile(), certificate_.keyFile()), console_);
        std::string error;
        ASSERT_TRUE(service_->Start(error)) << error;
    }

    // A client of `port` that checks the service's certificate, against `caFile` when given and
    // against the system's store otherwise.
    static std::unique_ptr<httplib::SSLClient> Client(int port, const std::string& caFile) {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
        client->enable_server_certificate_verification(true);
        if (!caFile.empty()) {
            client->set_ca_cert_path(caFile.c_str());
        }
        client->set_connection_timeout(5);
        return client;
    }

    TestCertificate certificate_;
    std::ostringstream console_;
    std::unique_ptr<Service> service_;
};

TEST_F(TlsTest, EveryPortAnswersAClientThatTrustsTheCertificate) {
    const std::string login =
        *BuildServerRequest({"qijian01", "demo1234", std::string(ClientVersion), "PC"});
    const httplib::Result answered =
        Client(service_->port(), certificate_.certificateFile())
            ->Post("/denglu.php", login, "application/x-www-form-urlencoded");
    ASSERT_TRUE(answered) << httplib::to_string(answered.error());
    EXPECT_EQ(answered->status, 200);
    EXPECT_EQ(GbkToUtf8(answered->body).rfind("登录成功", 0), 0u);

    const httplib::Result outside = Client(service_->outsidePort(), certificate_.certificateFile())
                                        ->Get("/mobinfo.do?mobilenum=13800138000");
    ASSERT_TRUE(outside) << httplib::to_string(outside.error());
    EXPECT_EQ(outside->status, 200);
    EXPECT_EQ(outside->body.rfind("13800138000|", 0), 0u);

    // No avatar uploaded: the file port answers, over TLS, that there is none.
    const httplib::Result file =
        Client(service_->filePort(), certificate_.certificateFile())->Get("/zb_qijian01.a");
    ASSERT_TRUE(file) << httplib::to_string(file.error());
    EXPECT_EQ(file->status, 404);

    // Links the service hands out name the outside site over TLS too.
    EXPECT_EQ(service_->context().outsideBaseUrl.rfind("https://127.0.0.1:", 0), 0u);
}

TEST_F(TlsTest, AClientThatDoesNotTrustTheCertificateIsRefused) {
    const httplib::Result untrusted = Client(service_->port(), "")->Get("/");
    EXPECT_FALSE(untrusted);
    EXPECT_EQ(untrusted.error(), httplib::Error::SSLServerVerification);

    // Nor is anything served in plain HTTP on the TLS port.
    httplib::Client plain("127.0.0.1", service_->port());
    plain.set_connection_timeout(5);
    plain.set_read_timeout(5);
    const httplib::Result cleartext = plain.Get("/");
    EXPECT_FALSE(cleartext && cleartext->status == 200);
}

TEST(TlsStartTest, ACertificateAndKeyItCannotUseStopTheStart) {
    const TestCertificate certificate;
    const TestCertificate other;
    const std::string garbage = (certificate.folder() / "garbage.pem").string();
    std::ofstream(garbage) << "-----BEGIN CERTIFICATE-----\nnot base64\n";
    const std::string missing = (certificate.folder() / "missing.pem").string();
    const struct {
        const char* what;
        std::string certificate;
        std::string key;
        std::string error;
    } cases[] = {
        {"no certificate file", missing, certificate.keyFile(),
         "cannot read the TLS certificate " + missing},
        {"no key file", certificate.certificateFile(), missing,
         "cannot read the TLS key " + missing},
        {"not a certificate", garbage, certificate.keyFile(),
         "cannot use the TLS certificate " + garbage + " and key " + certificate.keyFile() +
             ": not PEM, or the key is not the certificate's"},
        {"another certificate's key", certificate.certificateFile(), other.keyFile(),
         "cannot use the TLS certificate " + certificate.certificateFile() + " and key " +
             other.keyFile() + ": not PEM, or the key is not the certificate's"},
    };
    for (const auto& c : cases) {
        std::ostringstream console;
        Service service(TlsOptions(c.certificate, c.key), console);
        std::string error;
        EXPECT_FALSE(service.Start(error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
}

}  // namespace
}  // namespace velmora::service::testing
