#pragma once
// Links to threads of the service, as its web reader writes them:
// "http://<host>.<service domain>/test/read.cgi/<board>/<thread key>/…".
// Kestrune reads such a thread itself instead of handing it to the browser.

#include <wx/string.h>

#include <optional>

struct ServiceThreadLink {
  wxString host;
  wxString boardKey;
  wxString threadKey;
};

// The thread a link target names, when it is such a link with a host of the
// service and keys that may name a request; nothing otherwise.
std::optional<ServiceThreadLink> serviceThreadLink(const wxString& target);
