#include "bbs/links/ServiceThreadLink.h"

#include "bbs/address/ServiceDomains.h"
#include "bbs/links/JumpLink.h"

namespace BBS::Links {

namespace {

// The web reader's address the smartphone reader's stands for:
// "https://<server>.<domain>/test/read.cgi/…" for
// "http(s)://itest.<domain>/<server>/test/read.cgi/…"; empty for any other
// target.
wxString readerAddressOfItest(const wxString& target) {
  wxString rest;
  const wxString lowered = target.Lower();
  if (lowered.StartsWith("https://")) {
    rest = target.Mid(8);
  } else if (lowered.StartsWith("http://")) {
    rest = target.Mid(7);
  } else {
    return wxString();
  }
  const size_t hostEnd = rest.find('/');
  if (hostEnd == wxString::npos) return wxString();
  const wxString host = rest.Left(hostEnd).Lower();
  const ServiceDomains::ServiceDomain* domain = ServiceDomains::domainOf(host);
  if (domain == nullptr || host != wxString("itest.") + domain->domain) return wxString();
  const wxString path = rest.Mid(hostEnd + 1);
  const size_t serverEnd = path.find('/');
  if (serverEnd == wxString::npos) return wxString();
  const wxString server = path.Left(serverEnd);
  // One label: the server's own name below the domain.
  if (server.empty() || server.find('.') != wxString::npos) return wxString();
  return "https://" + server + "." + domain->domain + path.Mid(serverEnd);
}

std::optional<ThreadAddress> readerLink(const wxString& target) {
  const wxString itest = readerAddressOfItest(target);
  std::optional<ThreadAddress> thread =
      ThreadAddress::fromReadCgiUrl(itest.empty() ? target : itest);
  if (!thread) return std::nullopt;
  // Only a server of a service: the domain alone is no board server, and a
  // look-alike ("evil2ch.net") is someone else's.
  if (ServiceDomains::domainOf(thread->board().host()) == nullptr) return std::nullopt;
  return thread;
}

}  // namespace

std::optional<ThreadAddress> serviceThreadLink(const wxString& target) {
  if (const std::optional<wxString> jumped = jumpTarget(target)) return readerLink(*jumped);
  return readerLink(target);
}

}  // namespace BBS::Links
