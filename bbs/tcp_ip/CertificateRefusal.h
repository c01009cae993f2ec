#pragma once
// Why a server's certificate was refused, so that the reader is told that
// and not only that the exchange failed: an expired certificate or one
// made for another host is the server's fault, or someone in between.

#include <wx/string.h>

namespace BBS {
namespace TCP_IP {

enum class CertificateRefusal {
  none,              // no certificate was refused
  expired,           // its validity has ended
  otherHost,         // it names another host
  unknownAuthority,  // no trusted authority signed it (self-signed among them)
  other,             // refused for another reason
};

// What the reader is told; empty for none.
wxString certificateRefusalNotice(CertificateRefusal refusal);

}  // namespace TCP_IP
}  // namespace BBS
