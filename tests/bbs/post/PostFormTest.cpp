/*
 * Checks how a draft becomes the form body sent to the service. firstPostFields lays out the
 * fields in a fixed order, confirmedPostFields merges them with those of a confirmation page, and
 * encodeForm joins the names and encoded values. Comparing whole lists pins the order of the
 * fields as well as their values.
 */
#include "bbs/post/PostForm.h"

#include <gtest/gtest.h>

namespace {

using namespace BBS::Post;

// Each line break, whether LF, CR LF or a lone CR, is sent as %0D%0A. Only the bytes that need it
// are escaped: 三 is 8E 4F in CP932, and 4F is the letter O, giving %8EO.
TEST(PostForm, ValuesAreCp932ThenPercentEncoded) {
  const struct {
    const wchar_t* value;
    const char* encoded;
  } cases[] = {
      {L"abcXYZ019-_.*", "abcXYZ019-_.*"},
      {L"あ", "%82%A0"},
      {L"書き込む", "%8F%91%82%AB%8D%9E%82%DE"},
      {L"ｱｶﾞ", "%B1%B6%DE"},
      {L"①髙", "%87%40%FB%FC"},
      {L"a&b+c=d", "a%26b%2Bc%3Dd"},
      {L"two words", "two+words"},
      {L"~%/?#", "%7E%25%2F%3F%23"},
      // Second bytes that are ASCII letters stay as they are.
      {L"一行目\n二行目\r\n三\r四", "%88%EA%8Ds%96%DA%0D%0A%93%F1%8Ds%96%DA%0D%0A%8EO%0D%0A%8El"},
      // What CP932 cannot hold goes as a character reference.
      {L"\U0001F600", "%26%23128512%3B"},
      {L"\u00E9", "%26%23233%3B"},
      {L"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeValue(c.value), c.encoded) << testing::PrintToString(wxString(c.value));
  }
}

TEST(PostForm, FirstPostFieldsInTheServicesOrder) {
  PostDraft draft{"news", "1234567890", wxString::FromUTF8("名無し"), "sage",
                  wxString::FromUTF8(">>1\nおはよう")};
  EXPECT_EQ(encodeForm(firstPostFields(draft, 1700000000)),
            "bbs=news&key=1234567890&time=1700000000&FROM=%96%BC%96%B3%82%B5&mail=sage"
            "&MESSAGE=%3E%3E1%0D%0A%82%A8%82%CD%82%E6%82%A4&submit=%8F%91%82%AB%8D%9E%82%DE");
}

// The page may renew the time and add fields such as yuki, which go before the button. What was
// typed stays, and key stays although the page leaves it out. The hidden submit value x gives way
// to the button's label.
TEST(PostForm, AConfirmedPostTakesThePagesFieldsButKeepsWhatWasTyped) {
  const FormFields first = firstPostFields({"news", "123", "n", "m", "body"}, 1700000000);
  const FormFields hidden = {{"bbs", "news"},      {"time", "1700000005"}, {"FROM", "changed"},
                             {"MESSAGE", "other"}, {"yuki", "akari"},      {"submit", "x"}};
  const FormFields confirmed =
      confirmedPostFields(first, hidden, wxString::FromUTF8("上記全てを承諾して書き込む"));
  const FormFields expected = {{"bbs", "news"},
                               {"key", "123"},
                               {"time", "1700000005"},
                               {"FROM", "n"},
                               {"mail", "m"},
                               {"MESSAGE", "body"},
                               {"yuki", "akari"},
                               {"submit", wxString::FromUTF8("上記全てを承諾して書き込む")}};
  EXPECT_EQ(confirmed, expected);
  // With no label from the page, the button of the first post is sent.
  EXPECT_EQ(confirmedPostFields(first, {}, "").back().second, wxString::FromUTF8("書き込む"));
}

// A page's hidden bbs and key would send the reader's message to a board and
// thread the server picks.
TEST(PostForm, AConfirmedPostKeepsTheReadersBoardAndThread) {
  const FormFields first = firstPostFields({"news", "123", "n", "m", "body"}, 1700000000);
  const FormFields confirmed =
      confirmedPostFields(first, {{"bbs", "other"}, {"key", "999"}, {"yuki", "akari"}}, "");
  EXPECT_EQ(confirmed[0], (std::pair<wxString, wxString>{"bbs", "news"}));
  EXPECT_EQ(confirmed[1], (std::pair<wxString, wxString>{"key", "123"}));
}

}  // namespace
