#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

namespace velmora::testing {

// A self-signed certificate made when a test runs, never stored in the tree: its EC private key
// lives in memory only; the certificate is also written as PEM to a temporary file (removed
// with the object), the form in which libcurl takes the certificates it trusts.
class TestCertificate {
public:
    // `names` are the certificate's subject alternative names: "IP:127.0.0.1", "DNS:localhost".
    explicit TestCertificate(const std::vector<std::string>& names);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    X509* certificate() const { return certificate_; }
    EVP_PKEY* key() const { return key_; }
    const std::string& pemFile() const { return pemFile_; }

private:
    X509* certificate_ = nullptr;
    EVP_PKEY* key_ = nullptr;
    std::string pemFile_;
};

}  // namespace velmora::testing
