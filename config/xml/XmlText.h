#pragma once
// Text put into one of our XML files: XML 1.0 cannot hold most control
// characters (a title read from a dat may carry them), lone surrogates or
// U+FFFE and U+FFFF, and a file holding one could not be read back. They
// are dropped; a text longer than the place it goes to is cut.

#include <wx/string.h>

#include <cstddef>

namespace Config {

// Whether XML 1.0 can hold the character.
bool fitsXml(wxUniChar::value_type c);

// text without the characters XML 1.0 cannot hold, at most maxCharacters
// long.
wxString xmlText(const wxString& text, std::size_t maxCharacters = wxString::npos);

}  // namespace Config
