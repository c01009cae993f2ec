#pragma once
// Finding short markup ("<>", "<br>", "://", an anchor's start, a list
// line's tags) in decoded text. The first character is found with wmemchr and the rest compared in
// place, which is several times faster than a general search where that
// first character is frequent, as "<" is in every "<br>".

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <string_view>

namespace BBS {

// Whether text holds what at position at, compared in place: the texts are
// short, and a call to the library's comparison would cost more.
inline bool holdsAt(std::wstring_view text, std::size_t at, std::wstring_view what) {
  if (at > text.size() || text.size() - at < what.size()) return false;
  for (std::size_t i = 0; i < what.size(); ++i) {
    if (text[at + i] != what[i]) return false;
  }
  return true;
}

// The position of the first what in text at or after from; npos when none.
inline std::size_t findMarkup(std::wstring_view text, std::wstring_view what,
                              std::size_t from = 0) {
  const wchar_t* const end = text.data() + text.size();
  const wchar_t* at = text.data() + std::min(from, text.size());
  while (!what.empty() && static_cast<std::size_t>(end - at) >= what.size()) {
    at = std::wmemchr(at, what[0], static_cast<std::size_t>(end - at) - what.size() + 1);
    if (at == nullptr) return std::wstring_view::npos;
    std::size_t i = 1;
    while (i < what.size() && at[i] == what[i]) ++i;
    if (i == what.size()) return static_cast<std::size_t>(at - text.data());
    ++at;
  }
  return std::wstring_view::npos;
}

}  // namespace BBS
