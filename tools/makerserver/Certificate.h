#pragma once
// A self-signed certificate made at start-up, so the local server can speak HTTPS without any
// key material in the repository. The certificate is its own authority: clients trust it by
// loading certificatePem() as their CA file.
#include <memory>
#include <string>
#include <vector>

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace cc::maker {

class Certificate {
public:
    // A certificate for the given DNS names and IP addresses; an invalid certificate
    // (valid() false) when the TLS library fails.
    static Certificate generate(const std::vector<std::string>& dnsNames, const std::vector<std::string>& ipAddresses);

    Certificate() = default;
    Certificate(Certificate&&) noexcept;
    Certificate& operator=(Certificate&&) noexcept;
    ~Certificate();

    bool valid() const { return cert_ && key_; }
    X509* cert() const { return cert_; }
    EVP_PKEY* key() const { return key_; }
    std::string certificatePem() const;

private:
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
};

}  // namespace cc::maker
