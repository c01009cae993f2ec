/*
 * Converts between wide text, one code point to a character, and UTF-8. Encoding alternates
 * between loops for ASCII and for three-byte characters, using SSE2 blocks where available, and
 * leaves the rest to writeUncommon. The encoder writes into room the caller provides, which
 * append() sizes for the worst case and then trims. Decoding checks each sequence's continuation
 * bytes and replaces broken ones byte by byte.
 */
#include "bbs/text/Utf8.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace BBS::Utf8 {

namespace {

// Expects c to be at least 0x80, since it has no one-byte form. U+00E9 becomes C3 A9.
char* writeUncommon(char* out, std::uint32_t c) {
  // Surrogates and values past U+10FFFF have no UTF-8 form; the replacement then takes the
  // three-byte branch, as U+E000 to U+FFFF do.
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
  // U+1F600 becomes F0 9F 98 80.
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return out + 4;
}

// U+3042 becomes E3 81 82, packed as 0x8281E3 with the first byte lowest.
char* writeThreeBytes(char* at, std::uint32_t c) {
  // One store of four bytes, the fourth overwritten by what follows: the
  // room of four bytes a character is given allows it.
  const std::uint32_t packed =
      (0xE0 | (c >> 12)) | (0x80 | ((c >> 6) & 0x3F)) << 8 | (0x80 | (c & 0x3F)) << 16;
  const unsigned char bytes[4] = {static_cast<unsigned char>(packed),
                                  static_cast<unsigned char>(packed >> 8),
                                  static_cast<unsigned char>(packed >> 16), 0};
  std::memcpy(at, bytes, 4);
  return at + 3;
}

// The subtraction is unsigned, so values below 0x800 wrap to huge ones and fail; one comparison
// covers U+0800 to U+D7FF.
bool isThreeBytes(std::uint32_t c) { return c - 0x800 < 0xD800 - 0x800; }

#ifdef __SSE2__
// Eight characters at a time while they are ASCII, four at a time while
// they are kana and kanji: the log's lines are mostly runs of both.

__m128i load(const wchar_t* next) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
}

// Needs eight readable characters. Neither pointer moves on failure, so the caller's slower loops
// resume at the same place.
bool copyEightAscii(const wchar_t*& next, char*& at) {
  const __m128i low = load(next);
  const __m128i high = load(next + 4);
  // Signed comparisons do: a wchar_t past U+7FFFFFFF is negative and fails.
  const __m128i limit = _mm_set1_epi32(0x80);
  const __m128i ascii =
      _mm_and_si128(_mm_and_si128(_mm_cmplt_epi32(low, limit), _mm_cmplt_epi32(high, limit)),
                    _mm_and_si128(_mm_cmpgt_epi32(low, _mm_set1_epi32(-1)),
                                  _mm_cmpgt_epi32(high, _mm_set1_epi32(-1))));
  if (_mm_movemask_epi8(ascii) != 0xFFFF) return false;
  // Every value is below 0x80 here, so the saturating packs narrow 32 bits to 8 without changing
  // it.
  const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128());
  _mm_storel_epi64(reinterpret_cast<__m128i*>(at), bytes);
  next += 8;
  at += 8;
  return true;
}

// Needs four readable characters, and like copyEightAscii leaves both pointers alone when any is
// out of range.
bool copyFourThreeBytes(const wchar_t*& next, char*& at) {
  const __m128i c = load(next);
  const __m128i inRange = _mm_and_si128(_mm_cmpgt_epi32(c, _mm_set1_epi32(0x7FF)),
                                        _mm_cmplt_epi32(c, _mm_set1_epi32(0xD800)));
  if (_mm_movemask_epi8(inRange) != 0xFFFF) return false;
  const __m128i low6 = _mm_set1_epi32(0x3F);
  const __m128i first = _mm_or_si128(_mm_srli_epi32(c, 12), _mm_set1_epi32(0xE0));
  const __m128i second =
      _mm_or_si128(_mm_and_si128(_mm_srli_epi32(c, 6), low6), _mm_set1_epi32(0x80));
  const __m128i third = _mm_or_si128(_mm_and_si128(c, low6), _mm_set1_epi32(0x80));
  __m128i packed =
      _mm_or_si128(first, _mm_or_si128(_mm_slli_epi32(second, 8), _mm_slli_epi32(third, 16)));
  for (int k = 0; k < 4; ++k) {
    const auto word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
    // Each store's fourth byte is zero and gets overwritten by the next; the last store ends at
    // byte 13 of the 16 that four characters are given.
    std::memcpy(at, &word, 4);  // little-endian: the first byte first
    at += 3;
    // Brings the next character's word into the lowest lane, the one read above.
    packed = _mm_srli_si128(packed, 4);
  }
  next += 4;
  return true;
}
#endif

}  // namespace

// The room at "at" must hold maxBytesPerCharacter for each character, because stores may run past
// the bytes that count. Returns the end of the output and writes no terminator.
char* encode(std::wstring_view text, char* at) {
  const wchar_t* next = text.data();
  const wchar_t* const end = next + text.size();
  // Text comes in runs of ASCII and runs of kana and kanji; each run is
  // copied by a loop of its own, so that the processor rarely guesses wrong.
  while (next != end) {
#ifdef __SSE2__
    while (end - next >= 8 && copyEightAscii(next, at)) {
    }
#endif
    while (next != end && static_cast<std::uint32_t>(*next) < 0x80) {
      *at++ = static_cast<char>(*next++);
    }
#ifdef __SSE2__
    while (end - next >= 4 && copyFourThreeBytes(next, at)) {
    }
#endif
    while (next != end && isThreeBytes(static_cast<std::uint32_t>(*next))) {
      at = writeThreeBytes(at, static_cast<std::uint32_t>(*next++));
    }
    if (next != end) {
      const auto c = static_cast<std::uint32_t>(*next);
      // An ASCII character that ended the three-byte run is left for the next round; anything else
      // is written here, so every round makes progress.
      if (c >= 0x80 && !isThreeBytes(c)) {
        at = writeUncommon(at, c);
        ++next;
      }
    }
  }
  return at;
}

// The text must not be a view into out, as resizing may move its characters.
void append(std::string& out, std::wstring_view text) {
  const std::size_t start = out.size();
  out.resize(start + text.size() * maxBytesPerCharacter);
  const char* end = encode(text, out.data() + start);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

std::wstring decode(std::string_view bytes) {
  std::wstring text;
  // Each character uses up at least one byte, so this room suffices.
  text.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) {
      text += static_cast<wchar_t>(lead);
      ++at;
      continue;
    }
    // A continuation byte in lead position (0x80 to 0xBF) gets length 0 and so counts as broken.
    const std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    std::uint32_t c = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
    bool whole = length > 0 && at + length <= bytes.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
      const auto next = static_cast<unsigned char>(bytes[at + i]);
      whole = (next & 0xC0) == 0x80;
      // E3 81 82 builds up as 0x3, 0xC1, 0x3042.
      c = (c << 6) | (next & 0x3F);
    }
    // Only the lead is skipped, so a valid character after a cut sequence survives: E3 81 41 gives
    // U+FFFD twice, then "A".
    if (!whole) {
      text += L'\xFFFD';
      ++at;
      continue;
    }
    text += static_cast<wchar_t>(c);
    at += length;
  }
  return text;
}

}  // namespace BBS::Utf8
