#pragma once
// How the transfers of one connection may run: how long they wait, through
// which proxy they go, and which certificate authorities they trust besides
// the system's. Whoever makes a connection gives it one; the defaults are
// the program's constants, with no proxy of its own and the system's
// authorities alone.

#include <wx/string.h>

#include <chrono>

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
};

}  // namespace TCP_IP
}  // namespace BBS
