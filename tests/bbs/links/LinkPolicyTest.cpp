// Which link targets leave the program for the browser.
#include "bbs/links/LinkPolicy.h"

#include <gtest/gtest.h>

namespace {

using BBS::Links::isBrowsableAddress;

TEST(LinkPolicy, OnlyAbsoluteWebAddressesAreBrowsable) {
  const struct {
    const char* target;
    bool browsable;
  } cases[] = {
      {"http://example.com/", true},
      {"https://example.com/a?b=c#d", true},
      {"HTTP://EXAMPLE.COM/", true},
      {"Https://example.com", true},
      {"http://例え.jp/パス", true},
      {"http://", false},
      {"https://", false},
      {"http:///etc/passwd", false},
      {"http:\\\\example.com", false},
      {"http:/example.com", false},
      {"httpx://example.com", false},
      {"ftp://example.com/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:a@example.com", false},
      {"//example.com/", false},
      {"../test/read.cgi/news/1234567890/5", false},
      {"#top", false},
      {"", false},
      {" http://example.com/", false},
      {"http://example.com/ x", false},
      {"http://example.com/\n", false},
      {"http://example.com/\t", false},
      {"http://example.com/\x7f", false},
      {"http://example.com/\u3000", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isBrowsableAddress(wxString::FromUTF8(c.target)), c.browsable) << c.target;
  }
}

}  // namespace
