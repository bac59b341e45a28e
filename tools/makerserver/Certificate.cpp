/*
 * Makes a P-256 key and a certificate signed with that same key, both held in memory, and gives
 * the certificate out as PEM text. generate stores the raw OpenSSL objects in its result before
 * filling them in, so the result owns them on every way out. If an extension or the signature
 * fails, it drops the certificate and valid() turns false.
 */
#include "tools/makerserver/Certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <utility>

namespace cc::maker {

// The source is left null, so only one object ever frees the pair.
Certificate::Certificate(Certificate&& o) noexcept
    : cert_(std::exchange(o.cert_, nullptr)), key_(std::exchange(o.key_, nullptr)) {}
Certificate& Certificate::operator=(Certificate&& o) noexcept {
    // Without this test, a self-move would free the objects and then keep them.
    if (this != &o) {
        X509_free(cert_);
        EVP_PKEY_free(key_);
        cert_ = std::exchange(o.cert_, nullptr);
        key_ = std::exchange(o.key_, nullptr);
    }
    return *this;
}
Certificate::~Certificate() {
    // Both free functions accept null, which moved-from objects rely on.
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

namespace {
bool addExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is issuer and subject at once. The "hash" key identifier is computed from
    // its public key, so that key must be set first.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) return false;
    // The certificate takes a copy, so ext is freed here either way.
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}
}  // namespace

Certificate Certificate::generate(const std::vector<std::string>& dnsNames, const std::vector<std::string>& ips) {
    Certificate out;
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) return out;
    X509* cert = X509_new();
    out.key_ = key;
    out.cert_ = cert;
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clears the top bit to keep the serial positive in its signed encoding.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert));
    BN_free(bn);
    // The field counts from zero: 2 means version 3, which extensions need.
    X509_set_version(cert, 2);
    // Starts an hour ago to allow for clocks that run slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 60L * 60 * 24 * 30);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    std::string cn = dnsNames.empty() ? std::string("localhost") : dnsNames.front();
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Coconut Cup local server"),
                               -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    std::string san;
    for (const auto& d : dnsNames) san += (san.empty() ? "DNS:" : ",DNS:") + d;
    for (const auto& ip : ips) san += (san.empty() ? "IP:" : ",IP:") + ip;
    bool ok = addExtension(cert, NID_basic_constraints, "critical,CA:TRUE") &&
              addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
              addExtension(cert, NID_ext_key_usage, "serverAuth") &&
              addExtension(cert, NID_subject_key_identifier, "hash") &&
              (san.empty() || addExtension(cert, NID_subject_alt_name, san));
    if (!ok || X509_sign(cert, key, EVP_sha256()) == 0) {
        X509_free(out.cert_);
        out.cert_ = nullptr;
    }
    return out;
}

std::string Certificate::certificatePem() const {
    if (!cert_) return {};
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO, so it is copied before the BIO is freed.
    std::string pem(data, static_cast<size_t>(n));
    BIO_free(bio);
    return pem;
}

}  // namespace cc::maker
