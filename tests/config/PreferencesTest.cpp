/*
 * Checks how clamped() corrects preference values that are out of range or unusable, and what a
 * fresh Preferences holds. The table tests change one field of a default object, pass it through
 * clamped() and compare that field in the result. The last test ties the two together: the
 * defaults must come out of clamped() unchanged.
 */
#include "config/Preferences.h"

#include <gtest/gtest.h>

namespace {

using Config::clamped;
using Config::Preferences;

// These return references, so that one function pointer in the table can both write a field before
// clamping and read it afterwards.
int& fontSize(Preferences& p) { return p.display.threadFontSize; }
int& timeout(Preferences& p) { return p.system.timeoutSeconds; }
int& tabLimit(Preferences& p) { return p.system.tabLimit; }
int& proxyPort(Preferences& p) { return p.proxy.port; }
int& minimumLines(Preferences& p) { return p.filters.longMessageMinimumLines; }

TEST(Preferences, NumbersAreClampedIntoTheirRanges) {
  // Font size 0 lies outside the range 6 to 48 and is still kept: 3 rises to 6, but -4 becomes 0,
  // not 6.
  const struct {
    const char* what;
    int& (*field)(Preferences&);
    int given;
    int expected;
  } cases[] = {
      {"font size below", fontSize, 3, 6},
      {"font size of the toolkit", fontSize, 0, 0},
      {"font size negative", fontSize, -4, 0},
      {"font size above", fontSize, 200, 48},
      {"font size within", fontSize, 12, 12},
      {"time-out below", timeout, 5, 30},
      {"time-out above", timeout, 181, 180},
      {"time-out within", timeout, 90, 90},
      {"tab limit below", tabLimit, 0, 1},
      {"tab limit above", tabLimit, 5000, 1000},
      {"proxy port below", proxyPort, -1, 0},
      {"proxy port above", proxyPort, 70000, 65535},
      {"proxy port within", proxyPort, 8080, 8080},
      {"minimum lines below", minimumLines, 0, 1},
      {"minimum lines above", minimumLines, 101, 100},
  };
  for (const auto& c : cases) {
    Preferences p;
    c.field(p) = c.given;
    Preferences result = clamped(p);
    EXPECT_EQ(c.field(result), c.expected) << c.what;
  }
}

TEST(Preferences, EmptyRulesAreLeftOut) {
  Preferences p;
  // Only the empty string is dropped. A single space counts as a rule, and the order is kept, so
  // four words become two.
  p.filters.words = {"", "word", "", " "};
  p.filters.asciiArts = {""};
  p.filters.addresses = {"a", ""};
  const Preferences c = clamped(p);
  EXPECT_EQ(c.filters.words, (std::vector<wxString>{"word", " "}));
  EXPECT_TRUE(c.filters.asciiArts.empty());
  EXPECT_EQ(c.filters.addresses, std::vector<wxString>{"a"});
}

TEST(Preferences, ABoardListAddressThatNamesNoPageGivesWayToTheServicesMenu) {
  // A kept address stays as written, query included. An empty one, one without a scheme, a file:
  // address and one with port 8443 give way to the default.
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {
      {"http://127.0.0.1/bbstable.html", "http://127.0.0.1/bbstable.html"},
      {"https://menu.example/a/bbsmenu.html?x=1", "https://menu.example/a/bbsmenu.html?x=1"},
      {"", "https://menu.5ch.io/bbsmenu.html"},
      {"menu.5ch.io/bbsmenu.html", "https://menu.5ch.io/bbsmenu.html"},
      {"file:///etc/passwd", "https://menu.5ch.io/bbsmenu.html"},
      {"https://menu.example:8443/bbsmenu.html", "https://menu.5ch.io/bbsmenu.html"},
  };
  for (const auto& c : cases) {
    Preferences p;
    p.system.boardListAddress = c.given;
    EXPECT_EQ(clamped(p).system.boardListAddress, c.kept) << c.given;
  }
}

TEST(Preferences, DefaultsAreTheDocumentedOnes) {
  const Preferences p;
  EXPECT_TRUE(p.display.threadFontFace.empty());
  EXPECT_EQ(p.display.threadFontSize, 0);
  EXPECT_EQ(p.system.timeoutSeconds, 30);
  EXPECT_TRUE(p.system.rememberTabs);
  EXPECT_TRUE(p.system.limitRememberedTabs);
  EXPECT_EQ(p.system.tabLimit, 1000);
  EXPECT_TRUE(p.system.noNewMessageJump);
  EXPECT_TRUE(p.system.logFolder.empty());
  EXPECT_EQ(p.system.boardListAddress, "https://menu.5ch.io/bbsmenu.html");
  EXPECT_TRUE(p.proxy.host.empty());
  EXPECT_EQ(p.proxy.port, 0);
  EXPECT_FALSE(p.filters.longMessages);
  EXPECT_EQ(p.filters.longMessageMinimumLines, 1);
  EXPECT_FALSE(p.filters.transparentForAll);
  EXPECT_FALSE(p.writing.sage);
  EXPECT_EQ(clamped(p), p);
}

}  // namespace
