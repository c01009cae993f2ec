#include "bbs/ShiftJisReader.h"

#include "bbs/ShiftJisBlockReader.h"

#include <errno.h>
#include <iconv.h>

#include <cstdio>
#include <memory>
#include <string>

namespace BBS {

namespace {

constexpr wchar_t replacementCharacter = 0xFFFD;

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using IconvHandle = std::unique_ptr<void, IconvCloser>;

}  // namespace

wxString ShiftJisReader::decode(const char* bytes, std::size_t size) {
  // glibc's iconv is several times faster than the toolkit's conversion and,
  // unlike it, lets decoding go on after an invalid byte.
  IconvHandle cd(iconv_open("WCHAR_T", "CP932"));
  if (cd.get() == reinterpret_cast<void*>(-1)) {
    // Without the converter (glibc always has it) ASCII is still readable;
    // every other byte becomes a replacement character, so nothing is lost
    // wholesale, as the toolkit's conversion would lose all on one bad byte.
    cd.release();
    std::wstring out(size, replacementCharacter);
    for (std::size_t i = 0; i < size; ++i) {
      if (static_cast<unsigned char>(bytes[i]) < 0x80) out[i] = static_cast<wchar_t>(bytes[i]);
    }
    return wxString(out.data(), out.size());
  }
  // Every character of CP932 takes at least one byte, so size + 1 wide
  // characters always suffice.
  std::wstring out(size + 1, L'\0');
  char* in = const_cast<char*>(bytes);
  std::size_t inLeft = size;
  char* dst = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size() * sizeof(wchar_t);
  while (inLeft > 0) {
    if (iconv(static_cast<iconv_t>(cd.get()), &in, &inLeft, &dst, &outLeft) !=
        static_cast<std::size_t>(-1)) {
      break;
    }
    if (errno != EILSEQ && errno != EINVAL) break;
    // An invalid or truncated sequence costs its first byte only.
    *reinterpret_cast<wchar_t*>(dst) = replacementCharacter;
    dst += sizeof(wchar_t);
    outLeft -= sizeof(wchar_t);
    ++in;
    --inLeft;
  }
  const std::size_t produced = out.size() - outLeft / sizeof(wchar_t);
  return wxString(out.data(), produced);
}

std::vector<wxString> ShiftJisReader::splitLines(const wxString& text) {
  std::vector<wxString> lines;
  const wxChar* start = text.wx_str();
  const wxChar* end = start + text.length();
  const wxChar* lineStart = start;
  for (const wxChar* p = start; p < end; ++p) {
    if (*p == '\n' || *p == '\r') {
      lines.emplace_back(lineStart, p - lineStart);
      if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
      lineStart = p + 1;
    }
  }
  if (lineStart < end) lines.emplace_back(lineStart, end - lineStart);
  return lines;
}

std::vector<wxString> ShiftJisReader::readLines(const wxString& path) {
  // Block by block, so a large file is never held several times over.
  std::vector<wxString> lines;
  std::vector<wxString> block;
  ShiftJisBlockReader reader(path);
  while (reader.next(block)) {
    for (wxString& line : block) lines.emplace_back().swap(line);
  }
  if (reader.failed()) return {};
  return lines;
}

}  // namespace BBS
