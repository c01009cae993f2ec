#include "bbs/text/Utf8.h"

#include <gtest/gtest.h>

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
    std::string out = "kept ";
    BBS::Utf8::append(out, c.text);
    EXPECT_EQ(out, "kept " + c.bytes);
  }
}

}  // namespace
