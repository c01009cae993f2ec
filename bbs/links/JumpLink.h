#pragma once
// Links through the service's jump page: the service wraps an outside
// address as "https://jump.5ch.io/?URL", and the page only sends the
// browser on to URL. Kestrune shows and opens URL itself, under the rule
// for what may reach the browser.

#include <wx/string.h>

#include <optional>
#include <string_view>

namespace BBS::Links {

// URL of "http(s)://jump.<service domain>/?URL" (scheme and host in any
// case) when URL is a browsable address (isBrowsableAddress); nothing for
// any other target, a jump to something else included.
std::optional<wxString> jumpTarget(const wxString& target);
// The same on a view: the target is a part of url.
std::optional<std::wstring_view> jumpTarget(std::wstring_view url);

}  // namespace BBS::Links
