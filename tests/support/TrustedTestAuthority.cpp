#include "support/TrustedTestAuthority.h"

#include <wx/string.h>

#include "app/Settings.h"

const SampleService::SampleCertificates& testCertificates() {
  static const SampleService::SampleCertificates made = SampleService::makeSampleCertificates();
  return made;
}

TrustedTestAuthority::TrustedTestAuthority() {
  const std::string file = folder.file("authority.pem");
  writeFileBytes(file, testCertificates().authorityPem);
  Settings::trustCertificateFileForTests(wxString::FromUTF8(file));
}

TrustedTestAuthority::~TrustedTestAuthority() { Settings::trustCertificateFileForTests(""); }
