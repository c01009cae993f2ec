#pragma once
// The text a block of page markup shows, as the reader sees it: tags gone,
// character references resolved as the toolkit resolves them, runs of white
// space as one space, each line trimmed, a line feed where a line breaks,
// and no empty line before the first or after the last. Finding and copying
// work on this text without laying anything out; a laid-out block is matched
// to it character by character (see LaidOutRow).

#include <wx/string.h>

#include <string>
#include <string_view>

// The text markup shows.
std::wstring shownText(std::wstring_view markup);

// Whether the toolkit's layout shows c as blank.
inline bool isBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == 0xA0;
}
