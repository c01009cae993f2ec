#pragma once
// Text put on the clipboard proper, as Ctrl+C and the menus' copy entries do.

#include <wx/string.h>

// Puts text on the clipboard, not the X primary selection: selecting with
// the mouse switches the clipboard over to that selection and leaves it
// there. False when the clipboard could not be opened.
bool copyTextToClipboard(const wxString& text);
