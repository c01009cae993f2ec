#pragma once
// Certificates for the sample service's HTTPS, made fresh in memory on each
// start and never stored as anything that matters: a certificate authority
// of its own and certificates it signs for the loopback names and the names
// of today's form ("*.5ch.io", "*.5ch.net", "*.bbspink.com",
// "*.kestrune.test"), plus the faulty ones that tests need (for another
// host, expired, self-signed).

#include <string>

namespace SampleService {

// A certificate with its private key, both PEM.
struct TlsIdentity {
  std::string certificatePem;
  std::string privateKeyPem;
};

struct SampleCertificates {
  std::string authorityPem;  // the authority that signed the good ones
  TlsIdentity loopback;      // the loopback names and today's, valid now
  TlsIdentity otherHost;     // "other.example" only, signed by the authority
  TlsIdentity expired;       // the same names, expired yesterday
  TlsIdentity selfSigned;    // the same names, signed by its own key
};

// Makes a new set; throws std::runtime_error when OpenSSL fails.
SampleCertificates makeSampleCertificates();

}  // namespace SampleService
