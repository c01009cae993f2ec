#pragma once
// The program's texts are written in UTF-8 in the code; a narrow literal
// would be read in the current locale, which under the C locale makes a
// Japanese text empty. Every shown text goes through here, so a catalogue can
// translate it.

#include <wx/intl.h>
#include <wx/string.h>

inline wxString tr(const char* utf8) { return wxGetTranslation(wxString::FromUTF8(utf8)); }
