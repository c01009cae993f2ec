#pragma once
// The sample service's certificates for one test program, made once, and a
// file of their authority that a transfer policy can trust, for the lifetime
// of the object.

#include <wx/string.h>

#include "bbs/tcp_ip/TransferPolicy.h"
#include "support/TempDir.h"
#include "tools/sample_service/SampleCertificates.h"

// Made on first use and kept for the run: making keys takes a moment.
const SampleService::SampleCertificates& testCertificates();

class TrustedTestAuthority {
 public:
  TrustedTestAuthority();
  TrustedTestAuthority(const TrustedTestAuthority&) = delete;
  TrustedTestAuthority& operator=(const TrustedTestAuthority&) = delete;

  // The authority's certificate, a PEM file.
  const wxString& file() const { return path; }
  // policy, trusting the authority besides the system's.
  BBS::TCP_IP::TransferPolicy trustedBy(
      BBS::TCP_IP::TransferPolicy policy = BBS::TCP_IP::TransferPolicy()) const {
    policy.extraTrustedCertificates = path;
    return policy;
  }

 private:
  TempDir folder;
  wxString path;
};
