// Links through the service's jump page lead where they jump, when that may
// be opened at all.
#include "bbs/links/JumpLink.h"

#include <gtest/gtest.h>

namespace {

using BBS::Links::jumpTarget;

TEST(JumpLink, LeadsToTheAddressAfterTheQuestionMark) {
  const struct {
    const char* target;
    const char* leadsTo;  // null: no jump that may be followed
  } cases[] = {
      {"https://jump.5ch.io/?https://example.com/page.html", "https://example.com/page.html"},
      {"http://jump.5ch.net/?http://example.com/a?b=c&d=e", "http://example.com/a?b=c&d=e"},
      {"HTTPS://JUMP.5CH.IO/?https://example.com/", "https://example.com/"},
      {"https://jump.2ch.net/?https://egg.5ch.io/test/read.cgi/news/1/",
       "https://egg.5ch.io/test/read.cgi/news/1/"},
      {"https://jump.5ch.io/?javascript:alert(1)", nullptr},
      {"https://jump.5ch.io/?file:///etc/passwd", nullptr},
      {"https://jump.5ch.io/?https:///etc/passwd", nullptr},
      {"https://jump.5ch.io/?", nullptr},
      {"https://jump.5ch.io/https://example.com/", nullptr},
      {"https://jump.5ch.io?https://example.com/", nullptr},
      {"https://jump.example.com/?https://example.com/", nullptr},
      {"https://x.jump.5ch.io/?https://example.com/", nullptr},
      {"https://jumps.5ch.io/?https://example.com/", nullptr},
      {"https://jump.5ch.io.example.com/?https://example.com/", nullptr},
      {"ftp://jump.5ch.io/?https://example.com/", nullptr},
      {"https://example.com/", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const std::optional<wxString> found = jumpTarget(wxString::FromUTF8(c.target));
    ASSERT_EQ(found.has_value(), c.leadsTo != nullptr);
    if (found) {
      EXPECT_EQ(*found, c.leadsTo);
    }
  }
}

}  // namespace
