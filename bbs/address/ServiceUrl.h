#pragma once
// An address of the service's kind read apart: "http://" or "https://", a
// host that may name a server (no port or user), and the path from the
// first "/" on. What the path must hold is the reader's to check: a board's
// folder, a page of the menu server.

#include <wx/string.h>

#include <optional>

#include "bbs/address/BoardAddress.h"

namespace BBS {

class ServiceUrl {
 public:
  using Scheme = BoardAddress::Scheme;

  // Nothing for another scheme, an address without a path, or a host that
  // cannot name a server.
  static std::optional<ServiceUrl> read(const wxString& url);

  Scheme scheme = Scheme::http;
  wxString host;
  // "/" and what follows it.
  wxString path;
};

}  // namespace BBS
