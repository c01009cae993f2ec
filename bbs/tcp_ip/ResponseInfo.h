#pragma once
// The result of one download.

#include <wx/string.h>

#include "bbs/address/BoardAddress.h"
#include "bbs/tcp_ip/CertificateRefusal.h"

namespace BBS {
namespace TCP_IP {

struct ResponseInfo {
  wxString lastMod;  // the response's "Last-Modified", empty when absent
  wxString eTag;     // the response's "ETag", empty when absent
  // The HTTP status; 0 when no status line came, when the request was refused
  // before sending, and when a 200's body did not arrive whole or could not be
  // stored. Only 200 means the stored file was replaced.
  int status = 0;
  // The stop signal ended the download; status is then 0.
  bool stopped = false;
  // Where the board answered from after the service said it had moved (a
  // 301 or 308 to the same path on another server of the service, over
  // HTTPS); empty when the board answered where it was asked.
  BBS::BoardAddress movedTo{};
  // Why the server's certificate was refused when that ended it.
  CertificateRefusal certificateRefusal = CertificateRefusal::none;
};

}  // namespace TCP_IP
}  // namespace BBS
