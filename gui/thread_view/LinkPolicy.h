#pragma once
// Which link targets of a thread page may be handed to the web browser. A
// thread's messages are written by strangers and an anchor can name anything,
// so only absolute web addresses leave the program.

#include <wx/string.h>

// True for an absolute "http://" or "https://" address (scheme in any case)
// that names a host and holds no blanks or control characters.
bool isBrowsableAddress(const wxString& target);
