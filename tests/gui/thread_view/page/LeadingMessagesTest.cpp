// The first messages of a thread page, cut before a whole message and closed
// like the page.
#include "gui/thread_view/page/LeadingMessages.h"

#include <gtest/gtest.h>

#include "gui/support/ThreadViewProbe.h"

namespace {

using namespace ThreadViewProbe;

// Closing markup expected after each non-empty part. The tests build or spell out a page, call
// leadingMessages with a minimum length, and compare the result with the page's own beginning plus
// this tail, or with nothing.
const std::string tail = "</body> \n</html> \n";

TEST(LeadingMessages, CutsBeforeTheFirstMessageStartingAtTheLength) {
  const wxString page = threadPage({"one", "two", "three"});
  const wxString marker = "<a name=\"";
  const size_t first = page.find(marker);
  // Starting one past the last hit keeps find from returning the same marker again.
  const size_t second = page.find(marker, first + 1);
  const size_t third = page.find(marker, second + 1);
  const struct {
    size_t minLength;
    size_t cut;  // 0: no part
  } cases[] = {
      {0, second},
      {first, second},
      {second, second},
      {second + 1, third},
      {page.find("three"), 0},
      {page.length(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minLength);
    const std::string part = utf8(leadingMessages(page, c.minLength));
    // Minimum 0 still cuts at the second marker, so one message is kept; second + 1 moves the cut
    // to the third.
    EXPECT_EQ(part, c.cut == 0 ? "" : utf8(page.Left(c.cut)) + tail);
  }
}

TEST(LeadingMessages, GivesNothingForAPageWithoutMessages) {
  for (const char* page :
       {"", "<html><body></body></html>", "<html><head><title>t</title></head><body>text</body>"}) {
    EXPECT_EQ(leadingMessages(page, 0), "") << page;
  }
}

}  // namespace
