#pragma once
// Which link targets of a thread page may be handed to the web browser, and
// how a target is shown to the reader. A thread's messages are written by
// strangers and an anchor can name anything, so only absolute web addresses
// leave the program, and a target is shown short and printable.

#include <wx/string.h>

namespace BBS::Links {

// True for an absolute "http://" or "https://" address (scheme in any case)
// that names a host and holds no blanks or control characters.
bool isBrowsableAddress(const wxString& target);

// At most 200 characters of target (then "…"), control and direction
// characters shown as "?".
wxString shownLinkTarget(const wxString& target);

}  // namespace BBS::Links
