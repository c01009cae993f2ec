#pragma once
// Where the service publishes its board list: a full "http://" or "https://"
// address of a page on the menu server. The reader may set it; the
// service's own is the default.

#include <wx/string.h>

#include <optional>

#include "bbs/address/BoardAddress.h"

namespace BBS {

class BoardListAddress {
 public:
  using Scheme = BoardAddress::Scheme;

  // Names no page.
  BoardListAddress() = default;
  BoardListAddress(Scheme scheme, const wxString& host, const wxString& path);

  // The page "http://host/path" or "https://host/path" names: a host that
  // may name a server, no port or user, and a path of printable ASCII
  // without blanks or "#" (a query may follow it) that begins with "/".
  static std::optional<BoardListAddress> fromUrl(const wxString& url);
  // The service's menu today, "https://menu.5ch.io/bbsmenu.html".
  static BoardListAddress serviceDefault();
  // Where a board-list request goes: to the address url names, or the
  // default when it names none; but while KESTRUNE_MENU_HOST names a menu
  // server (tests and the sample service only), to the old form's page on
  // it, "http://HOST/bbstable.html".
  static BoardListAddress inEffect(const wxString& url);

  bool empty() const { return host_.empty(); }
  bool secure() const { return scheme_ == Scheme::https; }
  const wxString& host() const { return host_; }
  // "/bbsmenu.html".
  const wxString& path() const { return path_; }
  // "https://menu.5ch.io/bbsmenu.html".
  wxString url() const;

  friend bool operator==(const BoardListAddress& a, const BoardListAddress& b) {
    return a.scheme_ == b.scheme_ && a.host_ == b.host_ && a.path_ == b.path_;
  }
  friend bool operator!=(const BoardListAddress& a, const BoardListAddress& b) {
    return !(a == b);
  }

 private:
  Scheme scheme_ = Scheme::https;
  wxString host_;
  wxString path_;
};

}  // namespace BBS
