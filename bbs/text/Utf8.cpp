#include "bbs/text/Utf8.h"

#include <cstdint>

namespace BBS::Utf8 {

namespace {

char* writeUncommon(char* out, std::uint32_t c) {
  if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return out + 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return out + 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return out + 4;
}

}  // namespace

void append(std::string& out, std::wstring_view text) {
  const std::size_t start = out.size();
  out.resize(start + text.size() * 4);
  char* at = out.data() + start;
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  // Text comes in runs of ASCII and runs of kana and kanji; each run is
  // copied by a loop of its own, whose test the processor then predicts.
  while (next != end) {
    while (next != end && static_cast<std::uint32_t>(*next) < 0x80) {
      *at++ = static_cast<char>(*next++);
    }
    while (next != end && static_cast<std::uint32_t>(*next) - 0x800 < 0xD800 - 0x800) {
      const auto c = static_cast<std::uint32_t>(*next++);
      at[0] = static_cast<char>(0xE0 | (c >> 12));
      at[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      at[2] = static_cast<char>(0x80 | (c & 0x3F));
      at += 3;
    }
    if (next != end) {
      const auto c = static_cast<std::uint32_t>(*next);
      if (c >= 0x80 && (c < 0x800 || c >= 0xD800)) {
        at = writeUncommon(at, c);
        ++next;
      }
    }
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
}

}  // namespace BBS::Utf8
