/*
 * Makes the certificates once in a function-local static and writes the authority's PEM file into
 * the object's own temporary folder.
 */
#include "support/TrustedTestAuthority.h"

const SampleService::SampleCertificates& testCertificates() {
  static const SampleService::SampleCertificates made = SampleService::makeSampleCertificates();
  return made;
}

TrustedTestAuthority::TrustedTestAuthority() {
  const std::string file = folder.file("authority.pem");
  writeFileBytes(file, testCertificates().authorityPem);
  path = wxString::FromUTF8(file);
}
