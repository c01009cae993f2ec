#pragma once
// The sample service's certificates for one test program, made once, and
// the client's trust in their authority for the lifetime of the object.

#include "support/TempDir.h"
#include "tools/sample_service/SampleCertificates.h"

// Made on first use and kept for the run: making keys takes a moment.
const SampleService::SampleCertificates& testCertificates();

class TrustedTestAuthority {
 public:
  TrustedTestAuthority();
  ~TrustedTestAuthority();
  TrustedTestAuthority(const TrustedTestAuthority&) = delete;
  TrustedTestAuthority& operator=(const TrustedTestAuthority&) = delete;

 private:
  TempDir folder;
};
