#pragma once
// The answer to one form posted to the service.

#include <string>

#include "bbs/tcp_ip/CertificateRefusal.h"

namespace BBS {
namespace TCP_IP {

struct PostResult {
  // The HTTP status; 0 when no status line came, when the post was refused
  // before sending, stopped, or its answer did not arrive whole within its
  // limit.
  int status = 0;
  std::string body;      // the answer's bytes as received; empty when status is 0
  bool stopped = false;  // the stop signal ended it
  // Why the server's certificate was refused when that ended it.
  CertificateRefusal certificateRefusal = CertificateRefusal::none;
};

}  // namespace TCP_IP
}  // namespace BBS
