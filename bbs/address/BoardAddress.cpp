/*
 * Builds board addresses from parts or from a URL, writes them back as URLs, and orders and hashes
 * them. Only fromUrl checks the key; the constructor, which onHost and withScheme also go through,
 * just lowers the host.
 */
#include "bbs/address/BoardAddress.h"

#include <wx/arrstr.h>

#include <tuple>

#include "bbs/LogFolder.h"
#include "bbs/address/ServiceUrl.h"

namespace BBS {

BoardAddress::BoardAddress(Scheme scheme, const wxString& host, const wxString& boardKey)
    : scheme_(scheme), host_(host.Lower()), boardKey_(boardKey) {}

std::optional<BoardAddress> BoardAddress::fromUrl(const wxString& url) {
  const std::optional<ServiceUrl> parts = ServiceUrl::read(url);
  // "/KEY/": the board's folder.
  if (!parts || parts->path.length() < 2 || !parts->path.EndsWith("/")) return std::nullopt;
  // "/news/" has length 6, so Mid(1, 4) gives "news". "//" passes the test above with an empty
  // key, which is left to isSafeBoardKey.
  const wxString boardKey = parts->path.Mid(1, parts->path.length() - 2);
  if (!LogFolder::isSafeBoardKey(boardKey)) return std::nullopt;
  return BoardAddress(parts->scheme, parts->host, boardKey);
}

BoardAddress BoardAddress::onHost(const wxString& host) const {
  return BoardAddress(scheme_, host, boardKey_);
}

BoardAddress BoardAddress::withScheme(Scheme scheme) const {
  return BoardAddress(scheme, host_, boardKey_);
}

wxString BoardAddress::schemePrefix() const { return secure() ? "https://" : "http://"; }

wxString BoardAddress::url() const { return schemePrefix() + host_ + "/" + boardKey_ + "/"; }

wxString BoardAddress::subjectUrl() const { return url() + "subject.txt"; }

bool operator<(const BoardAddress& a, const BoardAddress& b) {
  // The scheme is compared too, so two addresses are equivalent in an ordered container exactly
  // when operator== holds.
  return std::tie(a.host_, a.boardKey_, a.scheme_) < std::tie(b.host_, b.boardKey_, b.scheme_);
}

bool isServerHostName(const wxString& host) {
  if (!LogFolder::isSafeHostName(host)) return false;
  for (const wxString& label : wxSplit(host, '.', '\0')) {
    if (label.empty() || label.StartsWith("-") || label.EndsWith("-")) return false;
  }
  return true;
}

}  // namespace BBS

std::size_t std::hash<BBS::BoardAddress>::operator()(
    const BBS::BoardAddress& address) const noexcept {
  // Uses the same three fields as operator==, so equal addresses hash alike; the factor 31 weights
  // the host differently from the key.
  const std::hash<std::wstring> text;
  return text(address.host().ToStdWstring()) * 31u + text(address.boardKey().ToStdWstring()) +
         (address.secure() ? 1u : 0u);
}
