/*
 * Splits a web address into host, board key and thread key, and gives nothing as soon as one part
 * fails its test. The scheme and host match in any letter case, the path only as written. Host and
 * keys must also pass the LogFolder checks before a link is returned.
 */
#include "gui/thread_view/links/ServiceThreadLink.h"

#include "app/Settings.h"
#include "bbs/LogFolder.h"

namespace {

// The rest of target after its scheme and "://", for the web schemes.
std::optional<wxString> afterWebScheme(const wxString& target) {
  for (const wxString scheme : {"http://", "https://"}) {
    if (target.Left(scheme.length()).IsSameAs(scheme, false)) return target.Mid(scheme.length());
  }
  return std::nullopt;
}

}  // namespace

std::optional<ServiceThreadLink> serviceThreadLink(const wxString& target) {
  const std::optional<wxString> rest = afterWebScheme(target);
  if (!rest) return std::nullopt;
  const size_t hostEnd = rest->find('/');
  if (hostEnd == wxString::npos) return std::nullopt;
  const wxString host = rest->Left(hostEnd).Lower();
  const wxString domain = wxString(".") + Settings::serviceDomain;
  // The leading dot in domain keeps out a longer name that merely ends in the same letters, and
  // the length test asks for something before that dot.
  if (host.length() <= domain.length() || !host.EndsWith(domain) ||
      !BBS::LogFolder::isSafeHostName(host)) {
    return std::nullopt;
  }
  const wxString path = rest->Mid(hostEnd);
  const wxString reader = "/test/read.cgi/";
  if (!path.StartsWith(reader)) return std::nullopt;
  const wxString keys = path.Mid(reader.length());
  const size_t boardEnd = keys.find('/');
  if (boardEnd == wxString::npos) return std::nullopt;
  ServiceThreadLink link{host, keys.Left(boardEnd), keys.Mid(boardEnd + 1)};
  // "1234/50" leaves the key "1234"; a key with nothing after it stays whole.
  const size_t threadEnd = link.threadKey.find_first_of("/?#");
  if (threadEnd != wxString::npos) link.threadKey.Truncate(threadEnd);
  if (!BBS::LogFolder::isSafeBoardKey(link.boardKey) ||
      !BBS::LogFolder::isSafeThreadKey(link.threadKey)) {
    return std::nullopt;
  }
  return link;
}
