/*
 * Checks how the HTML reply to a post is turned into an outcome, a readable text and the parts of
 * a confirmation form. Pages with Japanese text are written here as UTF-8 and pass through
 * toShiftJis first, because readPostAnswer works on the bytes as the service sends them. The 2ch_X
 * comment gives the outcome when there is one, otherwise the title does. A page with neither known
 * sign is unknown, yet its text is still read.
 */
#include "bbs/post/PostAnswer.h"

#include <gtest/gtest.h>

#include "support/ShiftJisText.h"

namespace {

using namespace BBS::Post;

std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

// Several comment words share an outcome: false and error both refuse, check and cookie both ask
// for confirmation. In the first case two br tags in a row come out as a single line break, and
// the upper-case TITLE case shows that the case of tag names does not matter.
TEST(PostAnswer, PagesAreClassifiedByTheirCommentElseByTheirTitle) {
  const struct {
    const char* page;
    PostOutcome outcome;
    const char* text;  // found in the page's text
  } cases[] = {
      {"<html><!-- 2ch_X:true --><head><title>書きこみました。</title></head><body>"
       "書きこみが終わりました。<br><br>画面を切り替えるまでしばらくお待ち下さい。</body></html>",
       PostOutcome::written, "書きこみが終わりました。\n画面を切り替えるまでしばらくお待ち下さい。"},
      {"<html><!-- 2ch_X:error --><head><title>ＥＲＲＯＲ！</title></head><body>"
       "<b>ＥＲＲＯＲ：本文がありません！</b><br></body></html>",
       PostOutcome::refused, "ＥＲＲＯＲ：本文がありません！"},
      {"<!-- 2ch_X:false --><title>x</title><body>だめです</body>", PostOutcome::refused,
       "だめです"},
      {"<!-- 2ch_X:check --><title>x</title><body>確認</body>", PostOutcome::confirmation, "確認"},
      {"<!-- 2ch_X:cookie --><title>x</title><body>クッキー</body>", PostOutcome::confirmation,
       "クッキー"},
      // The comment decides over the title.
      {"<!-- 2ch_X:error --><title>書きこみました。</title><body>e</body>", PostOutcome::refused,
       "e"},
      {"<html><head><title>書きこみました。</title></head><body>ok</body></html>",
       PostOutcome::written, "ok"},
      {"<html><head><TITLE>■ 書き込み確認 ■</TITLE></head><body>確認して</body></html>",
       PostOutcome::confirmation, "確認して"},
      {"<html><head><title>ＥＲＲＯＲ！</title></head><body>ＥＲＲＯＲ：長すぎます</body></html>",
       PostOutcome::refused, "長すぎます"},
      {"<html><head><title>503 Service Unavailable</title></head><body>busy</body></html>",
       PostOutcome::unknown, "busy"},
      {"", PostOutcome::unknown, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const PostAnswer answer = readPostAnswer(toShiftJis(c.page));
    EXPECT_EQ(answer.outcome, c.outcome);
    EXPECT_NE(utf8(answer.text).find(c.text), std::string::npos)
        << testing::PrintToString(answer.text);
  }
}

// Attribute values may be double-quoted, single-quoted or bare, and names may be in upper case.
// Fields keep the order of the page, an empty value stays as a field, and character references are
// decoded, as in MESSAGE. The submit button is no hidden field, so its label is given apart in
// submitValue.
TEST(PostAnswer, AConfirmationPageGivesItsFormsHiddenFields) {
  const PostAnswer answer = readPostAnswer(toShiftJis(
      "<html><!-- 2ch_X:cookie --><head><title>■ 書き込み確認 ■</title></head><body>"
      "書き込み確認します。<br><form method=POST action=\"../test/bbs.cgi\">"
      "<input type=hidden name=\"subject\" value=\"\">"
      "<input type=hidden name=\"FROM\" value=\"名無し\">"
      "<input type=hidden name=\"mail\" value=\"sage\">"
      "<input type=hidden name=\"MESSAGE\" value=\"&gt;&gt;1&quot;&amp;\">"
      "<input type=hidden name=bbs value=news>"
      "<input type=hidden name=time value=1700000005>"
      "<INPUT TYPE='hidden' NAME='yuki' VALUE='akari'>"
      "<input type=submit value=\"上記全てを承諾して書き込む\" name=\"submit\"></form>"
      "</body></html>"));
  EXPECT_EQ(answer.outcome, PostOutcome::confirmation);
  const FormFields expected = {{"subject", ""},
                               {"FROM", wxString::FromUTF8("名無し")},
                               {"mail", "sage"},
                               {"MESSAGE", ">>1\"&"},
                               {"bbs", "news"},
                               {"time", "1700000005"},
                               {"yuki", "akari"}};
  EXPECT_EQ(answer.hiddenFields, expected);
  EXPECT_EQ(utf8(answer.submitValue), "上記全てを承諾して書き込む");
  EXPECT_NE(utf8(answer.text).find("書き込み確認します。"), std::string::npos);
}

// The body is 200000 ASCII characters, which are the same bytes in Shift_JIS and need no
// conversion. Cutting the text to 2000 characters or fewer must not cost the outcome.
TEST(PostAnswer, ALongPageGivesAShortText) {
  std::string page = "<!-- 2ch_X:error --><body>";
  for (int i = 0; i < 100000; ++i) page += "x ";
  const PostAnswer answer = readPostAnswer(page);
  EXPECT_EQ(answer.outcome, PostOutcome::refused);
  EXPECT_LE(answer.text.length(), 2000u);
}

}  // namespace
