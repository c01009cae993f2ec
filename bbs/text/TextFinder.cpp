#include "bbs/text/TextFinder.h"

namespace BBS {

TextFinder::TextFinder(std::wstring_view wanted) : wanted(wanted), fallback(wanted.size() + 1, 0) {
  std::size_t matched = 0;
  for (std::size_t i = 1; i < wanted.size(); ++i) {
    while (matched > 0 && wanted[i] != wanted[matched]) matched = fallback[matched];
    if (wanted[i] == wanted[matched]) ++matched;
    fallback[i + 1] = matched;
  }
}

bool TextFinder::isIn(std::wstring_view text) const {
  if (wanted.empty()) return true;
  std::size_t matched = 0;
  for (const wchar_t c : text) {
    while (matched > 0 && c != wanted[matched]) matched = fallback[matched];
    if (c == wanted[matched]) ++matched;
    if (matched == wanted.size()) return true;
  }
  return false;
}

}  // namespace BBS
