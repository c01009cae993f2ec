#pragma once
// Links to threads of the service, as its web reader writes them:
// "http://<host>.<service domain>/test/read.cgi/<board>/<thread key>/…".
// Kestrune reads such a thread itself instead of handing it to the browser.

#include <wx/string.h>

#include <optional>

#include "bbs/address/ThreadAddress.h"

namespace BBS::Links {

// The thread a link target names, with the link's scheme, when it is such a
// link with a host of the service and keys that may name a request; nothing
// otherwise.
std::optional<ThreadAddress> serviceThreadLink(const wxString& target);

}  // namespace BBS::Links
