// Messages taken out of a translated page for a reply pop-up.
#include "gui/thread_view/popups/MessageExcerpt.h"

#include <gtest/gtest.h>

#include "gui/support/ThreadViewProbe.h"

namespace {

using namespace ThreadViewProbe;

// Cuts messages by number out of a page built by threadPage and looks for the pieces in the
// returned HTML. The numbers {3, 1, 9} must give message 3 ahead of message 1, and 9, which the
// page lacks, must not disturb them. The second test turns to where a cut ends and to requests
// that match nothing.
TEST(MessageExcerpt, TakesEachNamedMessageWholeAndInOrder) {
  const wxString page = threadPage({"first", "<a href=\"#1\">&gt;&gt;1</a> second", "third"});
  const std::string excerpt = utf8(messageExcerpt(page, {3, 1, 9}));
  EXPECT_EQ(excerpt.find("<html><body>"), 0u);
  const size_t third = excerpt.find("<a name=\"3\"></a>3 ：");
  const size_t first = excerpt.find("<a name=\"1\"></a>1 ：");
  ASSERT_NE(third, std::string::npos);
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(third, first);
  EXPECT_NE(excerpt.find("third<br><br>\n"), std::string::npos);
  EXPECT_NE(excerpt.find("first<br><br>\n"), std::string::npos);
  EXPECT_EQ(excerpt.find("second"), std::string::npos);
  EXPECT_EQ(excerpt.find("</body> \n</html>"), std::string::npos);
  EXPECT_EQ(excerpt.substr(excerpt.size() - 15), "</body></html>\n");
}

TEST(MessageExcerpt, StopsBeforeTheNewMessagesLineAndNamesNoPrefixOfANumber) {
  wxString page = threadPage({"one", "two", "twelve?"});
  page.Replace("<a name=\"2\">",
               "<a name=\"new\"></a><hr><font color=\"#CC0000\"><b>ここから新着</b></font>"
               "<br><br>\n<a name=\"2\">");
  const std::string excerpt = utf8(messageExcerpt(page, {1}));
  EXPECT_NE(excerpt.find("one"), std::string::npos);
  EXPECT_EQ(excerpt.find("ここから新着"), std::string::npos);
  // The page ends at message 3, so 12 must not be answered with message 1 or 2; no match gives an
  // empty string, not an empty HTML frame.
  EXPECT_EQ(utf8(messageExcerpt(page, {12})), "");
  EXPECT_EQ(utf8(messageExcerpt(page, {})), "");
}

}  // namespace
