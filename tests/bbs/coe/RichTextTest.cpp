/*
 * Tests readRichText, which turns markup into a plain text plus a list of items (text runs, line
 * breaks, rules), a style table and a link table. Text runs point into the text by offsets and
 * into the styles by index, and a style points into the links by index. The tests check these
 * tables against each other, so a change to one usually shows in another.
 */
#include "bbs/coe/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BBS::Coe::readRichText;
using BBS::Coe::RichText;
using BBS::Coe::shownText;
using BBS::Coe::TextStyle;

// The style of the character at place of rich's text; none when no run has it.
const TextStyle* styleAt(const RichText& rich, std::size_t place) {
  for (const RichText::Item& item : rich.items) {
    // Breaks and rules are items too, so the kind is checked first. A run's end is exclusive: a
    // run from 0 to 3 holds places 0, 1 and 2. The pointer returned lives only as long as rich
    // does.
    if (item.kind == RichText::Kind::text && item.start <= place && place < item.end) {
      return &rich.styles[item.style];
    }
  }
  return nullptr;
}

TEST(RichText, TheTextIsWhatTheReaderSees) {
  const struct {
    const wchar_t* markup;
    const wchar_t* text;
  } cases[] = {
      {L"", L""},
      {L"  one   two\t\nthree  ", L"one two three"},
      {L"<a name=\"3\"></a>3 ：<b>name</b> [sage]<br> body <br> line<br><br>\n", L"3 ：name [sage]\nbody\nline"},
      {L"<br><br>a<br><br>b<br><br>", L"a\n\nb"},
      {L"before<hr>after", L"before\nafter"},
      {L"&lt;b&gt; &amp;lt; &hearts;&#x3042;&#12354; &foo; & a&nbsp;b", L"<b> &lt; \x2665\x3042\x3042 &foo; & a\xA0" L"b"},
      {L"<i>not</i><blink>known</blink> <table>tags", L"notknown tags"},
      {L"<a href=\"#1\">&gt;&gt;1</a> <font color=\"red\">x</font>y", L">>1 xy"},
      {L"a <b> b </b> c", L"a b c"},
      {L"cut <font", L"cut"},
  };
  for (const auto& c : cases) {
    const RichText rich = readRichText(c.markup);
    EXPECT_EQ(rich.text, c.text) << testing::PrintToString(std::wstring(c.markup));
    EXPECT_EQ(shownText(c.markup), c.text);
    // Every character but the line feeds between lines is in exactly one run.
    std::size_t covered = 0;
    for (const RichText::Item& item : rich.items) {
      if (item.kind == RichText::Kind::text) covered += item.end - item.start;
    }
    std::size_t feeds = 0;
    for (const wchar_t ch : rich.text) feeds += ch == L'\n';
    // For "a\n\nb" two runs cover 2 characters and 2 are feeds, which makes the size of 4.
    EXPECT_EQ(covered + feeds, rich.text.size());
  }
}

TEST(RichText, LineBreaksAndRulesAreKeptForTheLayout) {
  const RichText rich = readRichText(L"<br>a<br><br>b<hr>");
  std::vector<RichText::Kind> kinds;
  for (const RichText::Item& item : rich.items) kinds.push_back(item.kind);
  using K = RichText::Kind;
  // The leading break stays an item here, although the plain text drops breaks at its start and
  // end.
  EXPECT_EQ(kinds, (std::vector<K>{K::lineBreak, K::text, K::lineBreak, K::lineBreak, K::text, K::rule}));
}

TEST(RichText, StylesNestAsTheMarkupDoes) {
  const RichText rich = readRichText(
      L"<font size=\"+1\" color=\"#CC0000\"><b>T</b></font>"
      L"<a href=\"#3\"><font color=\"#663333\">L</font>K</a>"
      L"<font color=red><a href=\"http://x/?a=1&amp;b=2\">M</a></font>"
      L"<small>s<small>t<small>u<small>v</small></small></small></small>"
      L"<font color=\"#abc\">c</font><font color=\"nocolour\">d</font>p");
  ASSERT_EQ(rich.text, L"TLKMstuvcdp");
  // Dereferences without a null check, so each letter looked up must occur in the text; the
  // assertion above ensures that. Letters must also be unique, as find stops at the first.
  const auto at = [&](wchar_t c) { return *styleAt(rich, rich.text.find(c)); };

  EXPECT_TRUE(at(L'T').bold);
  EXPECT_EQ(at(L'T').size, 1);
  EXPECT_EQ(at(L'T').colour, 0xCC0000);

  // A colour inside a link is the link's; a link inside a colour has the
  // links' colour.
  EXPECT_EQ(at(L'L').colour, 0x663333);
  // An index into rich.links, in order of appearance: "#3" is 0, the address after it 1.
  EXPECT_EQ(at(L'L').link, 0);
  EXPECT_TRUE(at(L'L').underlined);
  EXPECT_EQ(at(L'K').colour, TextStyle::linkColour);
  EXPECT_EQ(at(L'K').link, 0);
  EXPECT_EQ(at(L'M').colour, TextStyle::linkColour);
  EXPECT_EQ(at(L'M').link, 1);
  ASSERT_EQ(rich.links, (std::vector<std::wstring>{L"#3", L"http://x/?a=1&b=2"}));

  // Sizes go down a step each, no further than the smallest.
  EXPECT_EQ(at(L's').size, -1);
  EXPECT_EQ(at(L't').size, -2);
  // Four levels deep, yet still -2.
  EXPECT_EQ(at(L'v').size, -2);
  // Each digit of the short form is doubled.
  EXPECT_EQ(at(L'c').colour, 0xAABBCC);
  EXPECT_EQ(at(L'd').colour, TextStyle::defaultColour);
  EXPECT_EQ(at(L'p'), TextStyle());
}

TEST(RichText, ASpaceTakesTheStyleItStandsIn) {
  const RichText rich = readRichText(L"<a href=\"#1\">&gt;&gt;1 </a>text");
  ASSERT_EQ(rich.text, L">>1 text");
  EXPECT_EQ(styleAt(rich, 3)->link, 0);
  // Place 3 is the space inside the link, place 4 the "t" after it; -1 means no link.
  EXPECT_EQ(styleAt(rich, 4)->link, -1);
}

}  // namespace
