#include "bbs/links/ServiceThreadLink.h"

#include "app/Settings.h"

namespace BBS::Links {

std::optional<ThreadAddress> serviceThreadLink(const wxString& target) {
  std::optional<ThreadAddress> thread = ThreadAddress::fromReadCgiUrl(target);
  if (!thread) return std::nullopt;
  // Only a server of the service itself: the domain alone is no board
  // server, and a look-alike ("evil2ch.net") is someone else's.
  const wxString& host = thread->board().host();
  const wxString domain = wxString(".") + Settings::serviceDomain;
  if (host.length() <= domain.length() || !host.EndsWith(domain)) return std::nullopt;
  return thread;
}

}  // namespace BBS::Links
