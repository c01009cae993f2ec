// The address the board list is fetched from, and where it goes while
// KESTRUNE_MENU_HOST names a menu server of the old form.
#include "bbs/address/BoardListAddress.h"

#include <gtest/gtest.h>

#include "bbs/RequestInfo.h"
#include "support/ScopedEnvironmentVariable.h"

namespace {

using BBS::BoardListAddress;

TEST(BoardListAddress, IsAFullHttpOrHttpsAddressOfAPage) {
  const struct {
    const char* url;
    const char* host;  // null: refused
    const char* path;
    bool secure;
  } cases[] = {
      {"https://menu.5ch.io/bbsmenu.html", "menu.5ch.io", "/bbsmenu.html", true},
      {"http://Menu.Example.NET/bbstable.html", "menu.example.net", "/bbstable.html", false},
      {"http://127.0.0.1/", "127.0.0.1", "/", false},
      {"https://menu.example/a/b/menu.html?x=1&y=2", "menu.example", "/a/b/menu.html?x=1&y=2",
       true},
      {"https://menu.example", nullptr, nullptr, false},
      {"https://menu.example:8443/bbsmenu.html", nullptr, nullptr, false},
      {"https://user@menu.example/bbsmenu.html", nullptr, nullptr, false},
      {"https://menu.example/bbs menu.html", nullptr, nullptr, false},
      {"https://menu.example/bbsmenu.html#top", nullptr, nullptr, false},
      {"https://menu.example/bbsmenu.html\r\nX: 1", nullptr, nullptr, false},
      {"https://menu..example/bbsmenu.html", nullptr, nullptr, false},
      {"https:///bbsmenu.html", nullptr, nullptr, false},
      {"ftp://menu.example/bbsmenu.html", nullptr, nullptr, false},
      {"javascript:alert(1)", nullptr, nullptr, false},
      {"menu.5ch.io/bbsmenu.html", nullptr, nullptr, false},
      {"", nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto address = BoardListAddress::fromUrl(wxString::FromUTF8(c.url));
    // The null host of a row stands for refusal, so the accepted rows need no flag of their own.
    ASSERT_EQ(address.has_value(), c.host != nullptr);
    if (!address) continue;
    EXPECT_EQ(address->host(), c.host);
    EXPECT_EQ(address->path(), c.path);
    EXPECT_EQ(address->secure(), c.secure);
    // The wxString in the middle is needed, as two plain character pointers cannot be added. The
    // host comes from the table in lower case, so url() has to write the folded host.
    EXPECT_EQ(address->url(), (c.secure ? "https://" : "http://") + wxString(c.host) + c.path);
  }
}

TEST(BoardListAddress, InEffectIsTheSettingOrTheServicesMenu) {
  // With no menu host named by the variable, the setting alone decides, whatever the shell running
  // the tests has set.
  const ScopedEnvironmentVariable unset{"KESTRUNE_MENU_HOST", ""};
  EXPECT_EQ(BoardListAddress::inEffect("http://menu.example/bbstable.html").url(),
            "http://menu.example/bbstable.html");
  // A setting that does not read as an address falls back to the service's default instead of
  // giving an empty address.
  EXPECT_EQ(BoardListAddress::inEffect("not an address").url(), "https://menu.5ch.io/bbsmenu.html");
  EXPECT_EQ(BoardListAddress::serviceDefault().url(), "https://menu.5ch.io/bbsmenu.html");
}

TEST(BoardListAddress, AMenuHostOfTheTestsNamesTheOldFormsPageThere) {
  // The variable wins even over a valid setting. Only the host is taken from it: the page becomes
  // /bbstable.html and the scheme http, although the setting passed below is https with
  // /bbsmenu.html.
  const ScopedEnvironmentVariable menuHost{"KESTRUNE_MENU_HOST", "127.0.0.1"};
  const BBS::RequestInfo request =
      BBS::requestFor(BoardListAddress::inEffect("https://menu.5ch.io/bbsmenu.html"));
  EXPECT_EQ(request.hostKey, "127.0.0.1");
  EXPECT_EQ(request.boardListPath, "/bbstable.html");
  EXPECT_FALSE(request.secure);
}

TEST(BoardListAddress, ARequestGoesToItsHostPathAndScheme) {
  const ScopedEnvironmentVariable unset{"KESTRUNE_MENU_HOST", ""};
  const BBS::RequestInfo request =
      BBS::requestFor(BoardListAddress::inEffect("https://menu.5ch.io/bbsmenu.html"));
  EXPECT_EQ(request.hostKey, "menu.5ch.io");
  EXPECT_EQ(request.boardListPath, "/bbsmenu.html");
  EXPECT_TRUE(request.secure);
  // A request for the board list names neither board nor thread.
  EXPECT_TRUE(request.boardKey.empty() && request.threadKey.empty());
}

}  // namespace
