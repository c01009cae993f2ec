#pragma once
// How the transfers of one connection may run: how long they wait, through
// which proxy they go, which certificate authorities they trust besides
// the system's, and which names reach which address without a name server.
// Whoever makes a connection gives it one; the defaults are the program's
// constants, with no proxy of its own, the system's authorities alone and
// every name resolved by the system.

#include <wx/string.h>

#include <chrono>
#include <vector>

#include "app/Settings.h"

namespace BBS {
namespace TCP_IP {

struct TransferPolicy {
  // The longest a transfer waits for the server at any step, connecting and
  // name resolution included.
  std::chrono::milliseconds timeout{std::chrono::seconds(Settings::httpTimeoutSeconds)};
  // The longest a whole transfer may take, however steadily the server sends.
  std::chrono::milliseconds deadline{std::chrono::seconds(Settings::downloadDeadlineSeconds)};
  // "host:port" (or "host") of the proxy every request goes through; empty
  // leaves it to the environment's http_proxy, https_proxy and no_proxy.
  wxString proxy;
  // A PEM file of certificate authorities that HTTPS trusts besides the
  // system's; empty trusts the system's alone. Certificates and host names
  // are always checked.
  wxString extraTrustedCertificates;
  // "host:port:address" entries, as libcurl's resolve list takes them ("*"
  // as the host for every name): the names that reach the bundled sample
  // service on loopback in tests and the demo. Certificates are checked
  // against the name asked for all the same.
  std::vector<wxString> resolveList;
};

}  // namespace TCP_IP
}  // namespace BBS
