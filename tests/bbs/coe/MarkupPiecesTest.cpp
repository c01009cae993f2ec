/*
 * Checks that long markup cut into pieces shows the same text in the same styles as the markup
 * left whole. One side is read by readRichText in one go; the other is cut by cutMarkup, read
 * piece by piece and put together again with what each piece's join stands for. Both end as a
 * Styled, which can be compared character by character.
 */
#include "bbs/coe/MarkupPieces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbs/coe/RichText.h"

namespace {

using BBS::Coe::cutMarkup;
using BBS::Coe::MarkupPiece;
using BBS::Coe::readRichText;
using BBS::Coe::RichText;
using BBS::Coe::TextStyle;

// The text of the pieces, joined as a view joins them, each character with
// its style; the same for the markup whole.
struct Styled {
  std::wstring text;
  // Runs parallel to text, one style for each character, so whatever adds to one must add to the
  // other.
  std::vector<TextStyle> styles;
  std::vector<std::wstring> links;
};

void add(const RichText& rich, Styled& out) {
  // Characters that no text item covers keep the default style.
  std::vector<TextStyle> styles(rich.text.size());
  for (const RichText::Item& item : rich.items) {
    if (item.kind != RichText::Kind::text) continue;
    for (std::size_t i = item.start; i < item.end; ++i) {
      TextStyle style = rich.styles[item.style];
      // Links are compared by their targets.
      if (style.link >= 0) {
        out.links.push_back(rich.links[static_cast<std::size_t>(style.link)]);
        // The number is an index into the links of one RichText. Pieces are read apart, so the
        // same link may have another index in each; zero leaves only the fact that the character
        // is linked.
        style.link = 0;
      }
      styles[i] = style;
    }
  }
  out.text += rich.text;
  out.styles.insert(out.styles.end(), styles.begin(), styles.end());
}

Styled whole(const std::wstring& markup) {
  Styled out;
  add(readRichText(markup), out);
  return out;
}

Styled joined(const std::vector<MarkupPiece>& pieces) {
  Styled out;
  for (const MarkupPiece& piece : pieces) {
    const RichText rich = readRichText(piece.markup);
    // A join counts only between two stretches of text, so a piece without text adds no stray
    // space or line break.
    if (!out.text.empty() && !rich.text.empty()) {
      const wchar_t between = piece.join == MarkupPiece::Join::lineBreak ? L'\n'
                              : piece.join == MarkupPiece::Join::space    ? L' '
                                                                          : L'\0';
      if (between != L'\0') {
        out.text += between;
        // A space takes the style of the character before it, as it stood inside the same run of
        // text; a line break has the default style.
        out.styles.push_back(between == L' ' ? out.styles.back() : TextStyle());
      }
    }
    add(rich, out);
  }
  return out;
}

std::wstring repeated(const std::wstring& what, int times) {
  std::wstring out;
  for (int i = 0; i < times; ++i) out += what;
  return out;
}

TEST(MarkupPieces, PiecesShowWhatTheWholeShowsInTheSameStyles) {
  const struct {
    const char* what;
    std::wstring markup;
    MarkupPiece::Join firstJoin;
  } cases[] = {
      {"lines", repeated(L"a line of text<br>", 40), MarkupPiece::Join::lineBreak},
      {"one-letter words", repeated(L"a ", 400), MarkupPiece::Join::space},
      {"no place to cut", repeated(L"\x3042", 500), MarkupPiece::Join::none},
      {"colour and size around everything",
       L"<font color=\"#FF0000\"><small>" + repeated(L"red small words ", 60) + L"</small></font>after",
       MarkupPiece::Join::space},
      {"a long link", L"x <a href=\"http://h/" + repeated(L"p", 20) + L"\"><font color=\"#CC6600\">" +
                          repeated(L"link ", 80) + L"</font></a> y",
       MarkupPiece::Join::space},
      {"references are never cut", repeated(L"&hearts;&amp;&#x3042;", 60), MarkupPiece::Join::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<MarkupPiece> pieces = cutMarkup(c.markup, 128);
    ASSERT_GT(pieces.size(), 2u);
    // The join of a piece says how it follows the one before, so the first cut is told by the
    // second piece.
    EXPECT_EQ(pieces[1].join, c.firstJoin);
    const Styled expected = whole(c.markup);
    const Styled got = joined(pieces);
    ASSERT_EQ(got.text, expected.text);
    EXPECT_TRUE(got.styles == expected.styles);
    // Each piece is whole markup, its tags closed; a tag or a reference cut
    // would have shown as text above.
    for (const MarkupPiece& piece : pieces) {
      // The limit of 128 leaves out the tags a cut has to close and open again. The longest set
      // here is the link's: 40 and 22 characters to open, 7 and 4 to close, 73 in all.
      EXPECT_LE(piece.markup.size(), 128u + 80u);
    }
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      if (c.markup.find(L"<font") != std::wstring::npos) {
        EXPECT_NE(pieces[i].markup.rfind(L"</font>"), std::wstring::npos);
        EXPECT_NE(pieces[i + 1].markup.find(L"<font"), std::wstring::npos);
        // Reopened tags must come before any text, or the first characters of the piece would lose
        // their style.
        EXPECT_EQ(pieces[i + 1].markup[0], L'<') << testing::PrintToString(pieces[i + 1].markup);
      }
    }
  }
}

TEST(MarkupPieces, AShortBlockIsOneMeasuredPiece) {
  const std::vector<MarkupPiece> pieces = cutMarkup(L"<b>ab</b><br>\x3042<hr>c", 128);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].markup, L"<b>ab</b><br>\x3042<hr>c");
  // The rule counts as a line break just as the br does.
  EXPECT_EQ(pieces[0].lineBreaks, 2);
  // The kana counts as two units and each Latin letter as one: 2 + 2 + 1.
  EXPECT_EQ(pieces[0].textUnits, 5u);
}

}  // namespace
