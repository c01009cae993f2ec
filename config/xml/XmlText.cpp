/*
 * Copies text character by character, leaving out what falls outside the ranges XML 1.0 allows.
 */
#include "config/xml/XmlText.h"

namespace Config {

bool fitsXml(wxUniChar::value_type c) {
  return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0xD800) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

wxString xmlText(const wxString& text, std::size_t maxCharacters) {
  wxString kept;
  kept.reserve(std::min(text.length(), maxCharacters));
  for (const wxUniChar c : text) {
    // The limit counts characters kept; dropped ones use up none of it.
    if (kept.length() >= maxCharacters) break;
    if (fitsXml(c.GetValue())) kept += c;
  }
  return kept;
}

}  // namespace Config
