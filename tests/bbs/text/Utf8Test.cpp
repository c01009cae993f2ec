/*
 * Checks the conversion between wide strings and UTF-8 in both directions. Hand-written tables
 * cover the edges of each encoded length and broken input, and random runs of characters are
 * compared with referenceUtf8, a simple encoder kept here for that purpose. Values above 0xFFFF
 * are used as single characters, so wchar_t must be wider than 16 bits.
 */
#include "bbs/text/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>

namespace {

TEST(Utf8, EncodesEveryLengthAndReplacesWhatUtf8CannotHold) {
  const struct {
    std::wstring text;
    std::string bytes;
  } cases[] = {
      {L"", ""},
      {L"ascii \t\r\n\x7f", "ascii \t\r\n\x7f"},
      {L"\x80\xe9\x7ff", "\xc2\x80\xc3\xa9\xdf\xbf"},
      {L"\x800\x3042\xd7ff", "\xe0\xa0\x80\xe3\x81\x82\xed\x9f\xbf"},
      {L"\xe000\xfffd\xffff", "\xee\x80\x80\xef\xbf\xbd\xef\xbf\xbf"},
      {std::wstring(1, wchar_t(0x1F600)) + wchar_t(0x10FFFF), "\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"},
      {std::wstring(1, wchar_t(0xD800)) + wchar_t(0xDFFF) + wchar_t(0x110000) + L"a",
       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
       "a"},
  };
  for (const auto& c : cases) {
    // append must add to what the string already holds, so the text put here has to survive.
    std::string out = "kept ";
    BBS::Utf8::append(out, c.text);
    EXPECT_EQ(out, "kept " + c.bytes);
  }
}

TEST(Utf8, DecodesWhatItEncodesAndReplacesBrokenBytes) {
  const std::wstring text =
      L"ascii \x80\xe9\x7ff\x800\x3042\xd7ff\xe000\xffff" + std::wstring(1, wchar_t(0x1F600));
  std::string bytes;
  BBS::Utf8::append(bytes, text);
  EXPECT_EQ(BBS::Utf8::decode(bytes), text);
  // Each undecodable byte costs one U+FFFD, so the cut-off pair e3 81 gives two. The literals are
  // split before "a" because a hex escape would otherwise take that letter as another digit.
  const struct {
    std::string bytes;
    std::wstring text;
  } broken[] = {
      {"\x80" "a", L"\xfffd" L"a"},
      {"\xe3\x81", L"\xfffd\xfffd"},
      {"\xe3" "a\x82", L"\xfffd" L"a\xfffd"},
      {"\xff", L"\xfffd"},
  };
  for (const auto& c : broken) EXPECT_EQ(BBS::Utf8::decode(c.bytes), c.text);
}

// The plain rule, one character at a time.
std::string referenceUtf8(const std::wstring& text) {
  std::string out;
  for (const wchar_t character : text) {
    // Made unsigned first, so that wchar_t(-1) becomes a huge value and is caught by the range
    // check below.
    auto c = static_cast<std::uint32_t>(character);
    // Surrogates and values past the end of Unicode are replaced before the length is chosen, so
    // they come out as the three bytes ef bf bd.
    if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // For 0x3042 the top four bits give e3, the middle six give 81 and the low six give 82.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Runs of every length of every kind of character, one after another, so
// that each run starts and ends at every place of the blocks the encoder
// takes at once.
TEST(Utf8, RunsOfEveryLengthEncodeAsCharacterByCharacter) {
  const wchar_t samples[] = {L'a',      L'\x7f',          L'\xe9',     L'\x3042',
                             L'\xd7ff', L'\xff21',        L'\xd800',   L'\xdfff',
                             L'\x800',  wchar_t(0x1F600), wchar_t(-1), wchar_t(0x110000)};
  // A fixed seed repeats the same texts on each run, so a reported round can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::wstring text;
    while (text.size() < 64) {
      const wchar_t c = samples[random() % std::size(samples)];
      // Runs are 0 to 19 characters long, so a finished text has between 64 and 82 characters.
      text.append(random() % 20, c);
    }
    std::string out;
    BBS::Utf8::append(out, text);
    ASSERT_EQ(out, referenceUtf8(text)) << "round " << round;
  }
}

}  // namespace
