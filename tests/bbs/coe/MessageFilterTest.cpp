/*
 * Checks which messages MessageFilter hides for a given set of rules. Each kind of rule looks at
 * its own part of the message: names, mail, the ID and BE number inside the date field, or the
 * body. Long messages are hidden by their number of lines, and only when that rule is switched on.
 */
#include "bbs/coe/MessageFilter.h"

#include <gtest/gtest.h>

namespace {

using BBS::Coe::MessageFilter;
using BBS::Coe::MessageFilterRules;

struct Message {
  const wchar_t* name;
  const wchar_t* mail;
  const wchar_t* date;
  const wchar_t* body;
};

// Rules of one kind.
MessageFilterRules only(std::vector<wxString> MessageFilterRules::*kind,
                        std::vector<wxString> values) {
  MessageFilterRules rules;
  // The pointer to member picks the one list to fill; the other kinds stay at their defaults, so a
  // hit can come only from this one.
  rules.*kind = std::move(values);
  return rules;
}

const Message plain{L"名無しさん", L"sage", L"2024/01/02(火) 03:04:05.67 ID:AbCd+/0", L" こんにちは "};

TEST(MessageFilter, EachKindOfRuleHidesWhatItNames) {
  // Names, words and ASCII art match across full and half width, and letters in either case. An ID
  // has to match whole, so "AbCd" does not hide "AbCd+/0". References are read before words are
  // sought, but a tag still parts the text: "a<br>b" does not hold "ab". Blank rules are ignored,
  // as an empty word would be found in every message.
  const struct {
    const char* what;
    MessageFilterRules rules;
    Message message;
    bool hidden;
  } cases[] = {
      {"no rule", MessageFilterRules(), plain, false},
      {"name", only(&MessageFilterRules::names, {L"コテハン"}), {L"</b>コテハン ◆trip<b>", L"", L"d", L"b"}, true},
      {"name, full width", only(&MessageFilterRules::names, {L"ｺﾃﾊﾝ"}), {L"コテハン", L"", L"d", L"b"}, true},
      {"name elsewhere", only(&MessageFilterRules::names, {L"コテハン"}), {L"n", L"", L"d", L"コテハン"}, false},
      {"mail", only(&MessageFilterRules::addresses, {L"AGE"}), {L"n", L"age", L"d", L"b"}, true},
      {"id whole", only(&MessageFilterRules::ids, {L"abcd+/0"}), plain, true},
      {"id part", only(&MessageFilterRules::ids, {L"AbCd"}), plain, false},
      {"be number",
       only(&MessageFilterRules::beIds, {L"123456789"}),
       {L"n", L"", L"2024/01/02 ID:x BE:123456789-2BP(1000)", L"b"},
       true},
      {"word", only(&MessageFilterRules::words, {L"ＨＥＬＬＯ"}), {L"n", L"", L"d", L" say hello <br> x"}, true},
      {"word behind a reference", only(&MessageFilterRules::words, {L"a<b"}), {L"n", L"", L"d", L"a&lt;b"}, true},
      {"word across tags is not found", only(&MessageFilterRules::words, {L"ab"}), {L"n", L"", L"d", L"a<br>b"},
       false},
      {"ascii art, spacing aside",
       only(&MessageFilterRules::asciiArt, {L"(´・ω・｀)  \n ｼｮﾎﾞｰﾝ"}),
       {L"n", L"", L"d", L" (´・ω・｀) <br> ショボーン "},
       true},
      {"empty rules hide nothing", only(&MessageFilterRules::words, {L"", L" "}), plain, false},
  };
  for (const auto& c : cases) {
    const MessageFilter filter(c.rules);
    EXPECT_EQ(filter.hides(c.message.name, c.message.mail, c.message.date, c.message.body),
              c.hidden)
        << c.what;
  }
}

TEST(MessageFilter, LongMessagesByTheirLines) {
  MessageFilterRules rules;
  rules.longMessages = true;
  // The limit itself is included: one br makes two lines and passes, two make three and are
  // hidden.
  rules.minLines = 3;
  const MessageFilter filter(rules);
  EXPECT_FALSE(filter.hides(L"n", L"", L"d", L" a <br> b "));
  EXPECT_TRUE(filter.hides(L"n", L"", L"d", L" a <br> b <br> c "));
  // Four lines pass, because the default rules leave longMessages off.
  EXPECT_FALSE(MessageFilter(MessageFilterRules()).hides(L"n", L"", L"d", L"a<br>b<br>c<br>d"));
}

TEST(MessageFilter, IdsAndBeNumbersOfADate) {
  // The ID ends at the space before BE; a date without one gives an empty string.
  EXPECT_EQ(MessageFilter::idOf(L"2024/01/02 03:04:05.67 ID:AbCd+/0 BE:1-2"), L"AbCd+/0");
  EXPECT_EQ(MessageFilter::idOf(L"2024/01/02 03:04:05.67"), L"");
  // The number ends at the hyphen, so the "2BP(1000)" behind it is left out.
  EXPECT_EQ(MessageFilter::beIdOf(L"ID:x BE:123456789-2BP(1000)"), L"123456789");
  EXPECT_EQ(MessageFilter::beIdOf(L"ID:x"), L"");
}

}  // namespace
