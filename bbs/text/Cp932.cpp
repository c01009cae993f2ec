#include "bbs/text/Cp932.h"

#include <errno.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace BBS::Cp932 {

namespace {

constexpr wchar_t replacementCharacter = 0xFFFD;
// Marks in the tables; neither is a character.
constexpr wchar_t invalid = static_cast<wchar_t>(-1);
constexpr wchar_t leadByte = static_cast<wchar_t>(-2);

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

// What glibc's iconv makes of a sequence of one or two bytes on its own: its
// character, leadByte when it is the first half of a character, or invalid.
wchar_t decodeAlone(iconv_t cd, const unsigned char* sequence, std::size_t size) {
  char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(sequence));
  std::size_t inLeft = size;
  wchar_t character[2] = {};
  char* out = reinterpret_cast<char*>(character);
  std::size_t outLeft = sizeof character;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
  if (result != static_cast<std::size_t>(-1) && inLeft == 0 && outLeft == sizeof(wchar_t)) {
    return character[0];
  }
  return result == static_cast<std::size_t>(-1) && errno == EINVAL && size == 1 ? leadByte
                                                                                : invalid;
}

// Every character of the code page, read once from glibc's converter, which
// is then no longer needed: looking characters up in these tables decodes
// two to three times faster than calling it, with the same result.
class Tables {
 public:
  Tables() {
    single.fill(invalid);
    const iconv_t cd = iconv_open("WCHAR_T", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
      // Without the converter (glibc always has it) ASCII is still readable.
      for (unsigned byte = 0; byte < 0x80; ++byte) single[byte] = static_cast<wchar_t>(byte);
      asciiItself = true;
      return;
    }
    const std::unique_ptr<void, IconvCloser> converter(cd);
    for (unsigned first = 0; first < 0x100; ++first) {
      const unsigned char one[1] = {static_cast<unsigned char>(first)};
      single[first] = decodeAlone(cd, one, 1);
      if (single[first] != leadByte) continue;
      leadIndex[first] = static_cast<unsigned char>(pairs.size());
      auto& row = pairs.emplace_back();
      for (unsigned second = 0; second < 0x100; ++second) {
        const unsigned char two[2] = {static_cast<unsigned char>(first),
                                      static_cast<unsigned char>(second)};
        row[second] = decodeAlone(cd, two, 2);
      }
    }
    asciiItself = true;
    for (unsigned byte = 0; byte < 0x80; ++byte) {
      asciiItself = asciiItself && single[byte] == static_cast<wchar_t>(byte);
    }
  }

  // Whether every byte below 0x80 is the ASCII character of its value.
  bool asciiIsItself() const { return asciiItself; }

  // The character that starts at bytes[at], and how many bytes it takes.
  wchar_t character(const unsigned char* bytes, std::size_t at, std::size_t size,
                    std::size_t& taken) const {
    taken = 1;
    const wchar_t alone = single[bytes[at]];
    if (alone == invalid) return replacementCharacter;
    if (alone != leadByte) return alone;
    // A first half without a valid second costs the first byte only.
    if (at + 1 >= size) return replacementCharacter;
    const wchar_t pair = pairs[leadIndex[bytes[at]]][bytes[at + 1]];
    if (pair == invalid || pair == leadByte) return replacementCharacter;
    taken = 2;
    return pair;
  }

 private:
  bool asciiItself = false;
  std::array<wchar_t, 0x100> single{};
  std::array<unsigned char, 0x100> leadIndex{};
  std::vector<std::array<wchar_t, 0x100>> pairs;
};

const Tables& tables() {
  static const Tables made;
  return made;
}

}  // namespace

void appendDecoded(const char* bytes, std::size_t size, std::wstring& out) {
  const Tables& table = tables();
  const auto* const in = reinterpret_cast<const unsigned char*>(bytes);
  // Every character takes at least one byte, so size characters suffice.
  const std::size_t start = out.size();
  out.resize(start + size);
  wchar_t* const first = &out[start];
  wchar_t* written = first;
  const bool asciiIsItself = table.asciiIsItself();
  for (std::size_t at = 0; at < size;) {
    // ASCII, most of the markup of a list or thread, runs through as it is.
    if (asciiIsItself) {
      // Eight bytes at a time while none has its high bit set.
      for (std::uint64_t eight; at + 8 <= size; at += 8, written += 8) {
        std::memcpy(&eight, in + at, 8);
        if ((eight & 0x8080808080808080u) != 0) break;
        for (int i = 0; i < 8; ++i) written[i] = in[at + i];
      }
      while (at < size && in[at] < 0x80) *written++ = in[at++];
      if (at == size) break;
    }
    std::size_t taken = 1;
    *written++ = table.character(in, at, size, taken);
    at += taken;
  }
  out.resize(start + static_cast<std::size_t>(written - first));
}

}  // namespace BBS::Cp932
