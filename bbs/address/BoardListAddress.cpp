#include "bbs/address/BoardListAddress.h"

#include "app/Settings.h"
#include "bbs/address/ServiceUrl.h"

namespace BBS {

namespace {

// What a request line can carry as it is: printable ASCII, no blank, and no
// "#", which would end the path before the server sees the rest.
bool isPathCharacter(wxUniChar c) { return c > 0x20 && c < 0x7F && c != '#'; }

}  // namespace

BoardListAddress::BoardListAddress(Scheme scheme, const wxString& host, const wxString& path)
    : scheme_(scheme), host_(host.Lower()), path_(path) {}

std::optional<BoardListAddress> BoardListAddress::fromUrl(const wxString& url) {
  const std::optional<ServiceUrl> parts = ServiceUrl::read(url);
  if (!parts) return std::nullopt;
  for (const wxUniChar c : parts->path) {
    if (!isPathCharacter(c)) return std::nullopt;
  }
  return BoardListAddress(parts->scheme, parts->host, parts->path);
}

BoardListAddress BoardListAddress::serviceDefault() {
  return *fromUrl(Settings::defaultBoardListAddress);
}

BoardListAddress BoardListAddress::inEffect(const wxString& url) {
  const wxString oldFormHost = Settings::menuHostOverride();
  // Not checked here: a host that may not name a server is refused by the
  // connection, with nothing sent.
  if (!oldFormHost.empty()) return BoardListAddress(Scheme::http, oldFormHost, "/bbstable.html");
  return fromUrl(url).value_or(serviceDefault());
}

wxString BoardListAddress::url() const {
  return (secure() ? "https://" : "http://") + host_ + path_;
}

}  // namespace BBS
