#pragma once
// What a reader who starts the program in a folder without its icons is
// told on standard error: where the icons are expected and, when the
// program runs from a build inside the source tree, where they are there.

#include <wx/string.h>

// The lines to tell, given the working folder and the executable's path.
wxString missingIconsHint(const wxString& workingFolder, const wxString& executable);

// Writes missingIconsHint for this process to standard error.
void tellWhereIconsBelong();
