/*
 * Generates throwaway P-256 keys and X.509 certificates with OpenSSL and hands them back as PEM
 * text. An authority that signs itself comes first, because its name and key then sign the other
 * certificates; the last one signs itself instead. OpenSSL objects sit in owning pointers and
 * failures surface as exceptions from one checking helper, so a failure half way still frees what
 * was made.
 */
#include "tools/sample_service/SampleCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace SampleService {

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// The loopback names, and the names of today's form that a resolve list
// sends to loopback.
constexpr const char* loopbackNames =
    "DNS:localhost,IP:127.0.0.1,IP:127.0.0.2,DNS:*.5ch.io,DNS:*.5ch.net,DNS:*.bbspink.com,"
    "DNS:*.kestrune.test";
constexpr long day = 24 * 60 * 60;

// Turns OpenSSL's return codes into std::runtime_error. What counts as success differs between
// calls, so the caller does the comparison.
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("certificate: ") + what + " failed");
}

Key newKey() {
  Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  check(key != nullptr, "key generation");
  return key;
}

// Adds one extension given in OpenSSL's configuration syntax. The context names the issuer and the
// subject, from which values such as "hash" are worked out, so the certificate's public key must
// be set before.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  check(extension != nullptr, "extension");
  const int added = X509_add_ext(certificate, extension, -1);
  // X509_add_ext stores a copy, so this one is freed here in either case, and before the check
  // that may throw.
  X509_EXTENSION_free(extension);
  check(added == 1, "adding an extension");
}

// A certificate for key, named commonName, valid from `from` to `to` seconds
// from now, signed by issuerKey as issuer (itself when issuer is null).
Certificate newCertificate(EVP_PKEY* key, const char* commonName, const char* altNames,
                           bool authority, long from, long to, X509* issuer, EVP_PKEY* issuerKey) {
  // Runs on over all certificates of the process, so those signed by one authority differ in
  // serial number.
  static long serial = 1;
  Certificate certificate(X509_new());
  check(certificate != nullptr, "X509_new");
  X509* made = certificate.get();
  // Versions count from zero: 2 stands for X.509 v3, the version that allows extensions.
  check(X509_set_version(made, 2) == 1, "version");
  ASN1_INTEGER_set(X509_get_serialNumber(made), serial++);
  check(X509_gmtime_adj(X509_getm_notBefore(made), from) != nullptr, "start");
  check(X509_gmtime_adj(X509_getm_notAfter(made), to) != nullptr, "end");
  check(X509_set_pubkey(made, key) == 1, "public key");
  X509_NAME* name = X509_get_subject_name(made);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Kestrune sample service"), -1,
                             -1, 0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // A certificate that signs itself takes its issuer name from its own subject, so the subject
  // must be filled in by now.
  X509* signer = issuer != nullptr ? issuer : made;
  check(X509_set_issuer_name(made, X509_get_subject_name(signer)) == 1, "issuer");
  // altNames is read in the other branch only, so an authority may pass null for it.
  if (authority) {
    addExtension(made, signer, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(made, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExtension(made, signer, NID_basic_constraints, "CA:FALSE");
    addExtension(made, signer, NID_subject_alt_name, altNames);
    addExtension(made, signer, NID_ext_key_usage, "serverAuth");
  }
  addExtension(made, signer, NID_subject_key_identifier, "hash");
  // Signing comes last, since the signature covers all the fields and extensions set above.
  // X509_sign returns the signature's size, hence "> 0" and not "== 1".
  check(X509_sign(made, issuerKey != nullptr ? issuerKey : key, EVP_sha256()) > 0, "signing");
  return certificate;
}

// The data still belongs to the BIO, so it is copied into the string before the caller frees the
// BIO.
std::string pemOf(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

std::string certificatePem(X509* certificate) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  check(bio && PEM_write_bio_X509(bio.get(), certificate) == 1, "writing a certificate");
  return pemOf(bio.get());
}

std::string keyPem(EVP_PKEY* key) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  // With no cipher and no passphrase the key is written as unencrypted PEM.
  check(bio && PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1,
        "writing a key");
  return pemOf(bio.get());
}

}  // namespace

SampleCertificates makeSampleCertificates() {
  const Key authorityKey = newKey();
  const Certificate authority = newCertificate(authorityKey.get(), "Kestrune sample authority",
                                               nullptr, true, -day, 30 * day, nullptr, nullptr);
  // Makes a new key on each call and signs its certificate with the authority's key; both are
  // freed on return, and the PEM texts remain.
  const auto signedIdentity = [&](const char* commonName, const char* altNames, long from,
                                  long to) {
    const Key key = newKey();
    const Certificate certificate = newCertificate(key.get(), commonName, altNames, false, from, to,
                                                   authority.get(), authorityKey.get());
    return TlsIdentity{certificatePem(certificate.get()), keyPem(key.get())};
  };
  SampleCertificates made;
  made.authorityPem = certificatePem(authority.get());
  made.loopback = signedIdentity("localhost", loopbackNames, -day, 30 * day);
  made.otherHost = signedIdentity("other.example", "DNS:other.example", -day, 30 * day);
  // The validity runs from 48 to 24 hours ago, while the names and the signer are those of the
  // loopback identity, so the dates are the one thing wrong with it.
  made.expired = signedIdentity("localhost", loopbackNames, -2 * day, -day);
  const Key selfKey = newKey();
  const Certificate self = newCertificate(selfKey.get(), "localhost", loopbackNames, false, -day,
                                          30 * day, nullptr, nullptr);
  made.selfSigned = {certificatePem(self.get()), keyPem(selfKey.get())};
  return made;
}

}  // namespace SampleService
