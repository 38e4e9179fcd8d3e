/*
 * Builds a self-signed certificate on a fresh P-256 key for the given subject alternative names.
 * It is valid from an hour ago until a day ahead and is marked as a CA so it can stand as its own
 * trust anchor. The certificate is also written as PEM to a file made with mkstemp. The destructor
 * unlinks that file and frees the certificate and the key. Construction reports each failure by
 * throwing std::runtime_error.
 */
#include "TestCertificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace velmora::testing {
namespace {

// Parses value in OpenSSL's extension config syntax for nid and adds the result to the
// certificate. The certificate is set as both issuer and subject in the context, which the "hash"
// subject key identifier reads. A value OpenSSL cannot parse throws.
void AddExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (extension == nullptr) {
        throw std::runtime_error("test certificate: bad extension " + value);
    }
    X509_add_ext(certificate, extension, -1);
    // X509_add_ext adds a copy, so the parsed extension is freed here.
    X509_EXTENSION_free(extension);
}

}  // namespace

TestCertificate::TestCertificate(const std::vector<std::string>& names) {
    key_ = EVP_EC_gen("P-256");
    certificate_ = X509_new();
    if (key_ == nullptr || certificate_ == nullptr) {
        throw std::runtime_error("test certificate: no key");
    }
    // Version value 2 means X.509 v3, the version that carries extensions.
    X509_set_version(certificate_, 2);
    // The counter is shared by every certificate made in the process, so their serials run 1, 2, 3
    // and so on.
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(certificate_), serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 3600);
    X509_set_pubkey(certificate_, key_);
    X509_NAME* subject = X509_get_subject_name(certificate_);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Velmora test"), -1, -1, 0);
    // Issuer equals subject, which makes the certificate self-signed.
    X509_set_issuer_name(certificate_, subject);
    std::string altNames;
    for (const std::string& name : names) {
        altNames += (altNames.empty() ? "" : ",") + name;
    }
    AddExtension(certificate_, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate_, NID_subject_key_identifier, "hash");
    AddExtension(certificate_, NID_subject_alt_name, altNames);
    if (X509_sign(certificate_, key_, EVP_sha256()) == 0) {
        throw std::runtime_error("test certificate: not signed");
    }

    // mkstemp replaces the XXXXXX in place, so afterwards path names the file it created.
    char path[] = "/tmp/velmora-test-ca-XXXXXX";
    const int fd = mkstemp(path);
    FILE* file = fd < 0 ? nullptr : fdopen(fd, "w");
    if (file == nullptr) {
        throw std::runtime_error("test certificate: no temporary file");
    }
    PEM_write_X509(file, certificate_);
    // fclose also closes the mkstemp descriptor, and the PEM is complete on disk before pemFile_
    // is set.
    std::fclose(file);
    pemFile_ = path;
}

TestCertificate::~TestCertificate() {
    if (!pemFile_.empty()) {
        unlink(pemFile_.c_str());
    }
    X509_free(certificate_);
    EVP_PKEY_free(key_);
}

}  // namespace velmora::testing
