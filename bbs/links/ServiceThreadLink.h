#pragma once
// Links to threads of the services, as their web readers write them:
// "http(s)://<server>.<service domain>/test/read.cgi/<board>/<thread key>/…",
// the smartphone reader's
// "https://itest.<service domain>/<server>/test/read.cgi/<board>/<key>/…",
// and either of them through the jump page. Kestrune reads such a thread
// itself instead of handing it to the browser.

#include <wx/string.h>

#include <optional>

#include "bbs/address/ThreadAddress.h"

namespace BBS::Links {

// The thread a link target names, when it is such a link with a server of
// the services and keys that may name a request; nothing otherwise. The
// web reader's link keeps its scheme; the smartphone reader's names the
// thread on https://<server>.<service domain>/.
std::optional<ThreadAddress> serviceThreadLink(const wxString& target);

}  // namespace BBS::Links
