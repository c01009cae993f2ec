// Messages taken out of a translated page for a reply pop-up.
#include "bbs/coe/MessageExcerpt.h"

#include <gtest/gtest.h>

#include <string>

#include "bbs/coe/Translator.h"
#include "support/ShiftJisText.h"
#include "support/TempDir.h"
#include "support/ThreadPageText.h"

namespace {

using BBS::Coe::messageExcerpt;

std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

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
  EXPECT_EQ(utf8(messageExcerpt(page, {12})), "");
  EXPECT_EQ(utf8(messageExcerpt(page, {})), "");
}

// A pop-up of many long messages holds what fits in its bounds and says
// what it left out (a link naming one long message twenty times used to
// hold it twenty times).
TEST(MessageExcerpt, StaysWithinItsBoundsAndSaysWhatItLeftOut) {
  std::vector<std::string> bodies;
  for (int n = 0; n < 30; ++n) bodies.push_back(std::string(40000, 'a' + n % 26));
  const wxString page = threadPage(bodies);
  std::vector<std::size_t> numbers;
  for (std::size_t n = 1; n <= 20; ++n) numbers.push_back(n);
  const std::string excerpt = utf8(messageExcerpt(page, numbers, 30));
  EXPECT_LE(excerpt.size(), 256u * 1024u + 1024u);
  EXPECT_NE(excerpt.find("<a name=\"6\">"), std::string::npos);
  EXPECT_EQ(excerpt.find("<a name=\"7\">"), std::string::npos);
  EXPECT_NE(excerpt.find(">>7, >>8"), std::string::npos);
  EXPECT_NE(excerpt.find("ほかの 10 件は省きました"), std::string::npos);
  // The same long message named twice costs it twice at most.
  EXPECT_LE(utf8(messageExcerpt(page, std::vector<std::size_t>(20, 1))).size(), 256u * 1024u + 1024u);
}

// The translator's own page, not a copy of its layout: a change of either
// that parts them shows here.
TEST(MessageExcerpt, TakesMessagesFromATranslatedPage) {
  TempDir dir;
  writeFileBytes(dir.file("1.dat"),
                 toShiftJis("名無し<>sage<>2024/01/02<> ひとつめ <>スレの題\n"
                            "名無し<><>2024/01/02<> <a href=\"../test/read.cgi/news/1/1\" "
                            "target=\"_blank\">&gt;&gt;1</a> ふたつめ <>\n"
                            "名無し<><>2024/01/02<> みっつめ <>\n"));
  BBS::Coe::Translator::Options options;
  options.firstNewMessage = 3;
  BBS::Coe::Translator translator(options);
  wxString page;
  translator.translate(dir.file("1.dat"), page);

  const std::string second = utf8(messageExcerpt(page, {2}));
  EXPECT_NE(second.find("ふたつめ"), std::string::npos) << second;
  EXPECT_NE(second.find("href=\"#1\""), std::string::npos) << second;
  for (const char* other : {"ひとつめ", "みっつめ", "スレの題", "ここから新着"}) {
    EXPECT_EQ(second.find(other), std::string::npos) << other;
  }
  const std::string third = utf8(messageExcerpt(page, {3}));
  EXPECT_NE(third.find("みっつめ"), std::string::npos) << third;
  EXPECT_EQ(third.find("</html> "), std::string::npos) << third;
}

}  // namespace
