/*
 * Builds the fallback table once, then scans each text without stepping back in it.
 */
#include "bbs/text/TextFinder.h"

namespace BBS {

// The pattern is kept as a view, so its characters must outlive the finder.
TextFinder::TextFinder(std::wstring_view pattern)
    : wanted(pattern), fallback(pattern.size() + 1, 0) {
  // For "abab" the table becomes 0, 0, 0, 1, 2: after a full "abab", its last two characters may
  // begin another match.
  std::size_t matched = 0;
  for (std::size_t i = 1; i < wanted.size(); ++i) {
    while (matched > 0 && wanted[i] != wanted[matched]) matched = fallback[matched];
    if (wanted[i] == wanted[matched]) ++matched;
    fallback[i + 1] = matched;
  }
}

bool TextFinder::isIn(std::wstring_view text) const { return find(text) != std::wstring_view::npos; }

std::size_t TextFinder::find(std::wstring_view text, std::size_t from) const {
  if (from > text.size()) return std::wstring_view::npos;
  if (wanted.empty()) return from;
  std::size_t matched = 0;
  for (std::size_t at = from; at < text.size(); ++at) {
    const wchar_t c = text[at];
    while (matched > 0 && c != wanted[matched]) matched = fallback[matched];
    if (c == wanted[matched]) ++matched;
    if (matched == wanted.size()) return at + 1 - wanted.size();
  }
  return std::wstring_view::npos;
}

}  // namespace BBS
