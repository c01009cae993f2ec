#pragma once
// Splits decoded text into lines without copying them: LF, CR LF and CR each
// end a line and are not part of it, and a last line without an end counts.

#include <cwchar>
#include <string_view>

namespace BBS {

template <typename OnLine>
void forEachLine(std::wstring_view text, OnLine&& onLine) {
  const wchar_t* const end = text.data() + text.size();
  const wchar_t* lineStart = text.data();
  if (std::wmemchr(text.data(), L'\r', text.size()) == nullptr) {
    // Only LF ends lines here, and the library finds it many characters at
    // a time.
    while (lineStart < end) {
      const wchar_t* lineEnd =
          std::wmemchr(lineStart, L'\n', static_cast<std::size_t>(end - lineStart));
      if (lineEnd == nullptr) lineEnd = end;
      onLine(std::wstring_view(lineStart, static_cast<std::size_t>(lineEnd - lineStart)));
      if (lineEnd == end) break;
      lineStart = lineEnd + 1;
    }
    return;
  }
  for (const wchar_t* p = lineStart; p < end; ++p) {
    if (*p != L'\n' && *p != L'\r') continue;
    onLine(std::wstring_view(lineStart, static_cast<std::size_t>(p - lineStart)));
    if (*p == L'\r' && p + 1 < end && p[1] == L'\n') ++p;
    lineStart = p + 1;
  }
  if (lineStart < end)
    onLine(std::wstring_view(lineStart, static_cast<std::size_t>(end - lineStart)));
}

}  // namespace BBS
