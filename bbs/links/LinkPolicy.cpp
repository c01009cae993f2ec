#include "bbs/links/LinkPolicy.h"

namespace BBS::Links {

namespace {

// The length of the scheme and "://" when target starts with one of the web
// schemes, 0 otherwise.
size_t webSchemeLength(const wxString& target) {
  for (const wxString scheme : {"http://", "https://"}) {
    if (target.Left(scheme.length()).IsSameAs(scheme, false)) return scheme.length();
  }
  return 0;
}

// A blank or control character ends an address in any text it came from;
// one inside a target means the anchor was made by hand to look like
// something else.
bool isBlankOrControl(wxUniChar c) {
  const auto code = c.GetValue();
  return code <= 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0) || code == 0x3000;
}

}  // namespace

bool isBrowsableAddress(const wxString& target) {
  const size_t schemeLength = webSchemeLength(target);
  if (schemeLength == 0) return false;
  const wxString rest = target.Mid(schemeLength);
  // "http:///etc" names no host: browsers read it as a local path.
  if (rest.empty() || rest[0] == '/' || rest[0] == '\\') return false;
  for (const wxUniChar c : target) {
    if (isBlankOrControl(c)) return false;
  }
  return true;
}

wxString shownLinkTarget(const wxString& target) {
  // A short, printable part is enough to tell which link was meant.
  constexpr size_t maxShownLength = 200;
  wxString shown;
  for (const wxUniChar c : target) {
    if (shown.length() >= maxShownLength) {
      shown += wxString::FromUTF8("…");
      break;
    }
    const auto code = c.GetValue();
    shown += (code < 0x20 || (code >= 0x7f && code < 0xa0) || (code >= 0x200e && code <= 0x202e) ||
              (code >= 0x2066 && code <= 0x2069))
                 ? wxUniChar('?')
                 : c;
  }
  return shown;
}

}  // namespace BBS::Links
