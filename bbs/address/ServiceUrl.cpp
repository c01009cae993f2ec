/*
 * Cuts an address after its scheme and at the first slash that follows, and gives nothing unless
 * the host can name a server.
 */
#include "bbs/address/ServiceUrl.h"

namespace BBS {

std::optional<ServiceUrl> ServiceUrl::read(const wxString& url) {
  ServiceUrl parts;
  wxString rest;
  if (url.StartsWith("http://", &rest)) {
    parts.scheme = Scheme::http;
  } else if (url.StartsWith("https://", &rest)) {
    parts.scheme = Scheme::https;
  } else {
    return std::nullopt;
  }
  const size_t hostEnd = rest.find('/');
  if (hostEnd == wxString::npos) return std::nullopt;
  parts.host = rest.Left(hostEnd);
  parts.path = rest.Mid(hostEnd);
  if (!isServerHostName(parts.host)) return std::nullopt;
  return parts;
}

}  // namespace BBS
