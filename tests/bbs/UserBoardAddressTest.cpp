/*
 * Runs parseUserBoardAddress over one table of addresses, accepted ones first, then refused ones.
 * An accepted address is http or https, a host, one path segment as the board key and a closing
 * slash. A port, user, query, fragment, second segment or missing slash makes the whole address
 * fail instead of being dropped. The host comes back in lower case, while the key keeps its case.
 */
#include "bbs/UserBoardAddress.h"

#include <gtest/gtest.h>

namespace {

using BBS::parseUserBoardAddress;

struct AddressCase {
  const char* url;
  bool accepted;
  // Refused rows leave host and boardKey empty; the loop moves on before it would compare them.
  const char* host;
  const char* boardKey;
  bool secure;
};

const AddressCase addressCases[] = {
    {"http://example.net/news/", true, "example.net", "news", false},
    {"https://board.example.net/test_board-1/", true, "board.example.net", "test_board-1", true},
    {"http://127.0.0.1/sample/", true, "127.0.0.1", "sample", false},
    {"http://Example.NET/News/", true, "example.net", "News", false},
    {"http://example.net/news", false, "", "", false},
    {"http://example.net/", false, "", "", false},
    {"http://example.net//", false, "", "", false},
    {"http://example.net/a/b/", false, "", "", false},
    {"http://example.net/../", false, "", "", false},
    {"http://example.net/news/?x=1", false, "", "", false},
    {"http://example.net/news/#top", false, "", "", false},
    {"http://example.net:8080/news/", false, "", "", false},
    {"http://user@example.net/news/", false, "", "", false},
    {"http:///news/", false, "", "", false},
    {"http://exa..mple/news/", false, "", "", false},
    {"http://-example.net/news/", false, "", "", false},
    {"http://exa mple.net/news/", false, "", "", false},
    {"ftp://example.net/news/", false, "", "", false},
    {"HTTP://example.net/news/", false, "", "", false},
    {" http://example.net/news/", false, "", "", false},
    {"http://example.net/news/\nX: 1", false, "", "", false},
    {"http://", false, "", "", false},
    {"", false, "", "", false},
};

TEST(UserBoardAddress, TakesOnlyAHostAndABoardKeyOverHttpOrHttps) {
  for (const AddressCase& c : addressCases) {
    SCOPED_TRACE(c.url);
    const auto address = parseUserBoardAddress(wxString::FromUTF8(c.url));
    // An assertion, not an expectation: the first wrong verdict ends the test, and the trace above
    // names its URL.
    ASSERT_EQ(address.has_value(), c.accepted);
    if (!address) continue;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->boardKey, c.boardKey);
    EXPECT_EQ(address->secure, c.secure);
  }
}

}  // namespace
