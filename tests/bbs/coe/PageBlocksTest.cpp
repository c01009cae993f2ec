/*
 * Checks how splitPage takes a page apart at its named anchors and measures what it finds. Each
 * anchor starts a block, and shown text before the first one makes a block of its own. Given a
 * size, splitPage also cuts the markup of a block into pieces, which must change neither the
 * blocks nor their counts.
 */
#include "bbs/coe/PageBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbs/coe/RichText.h"

namespace {

using BBS::Coe::PageBlock;
using BBS::Coe::splitPage;

struct Expected {
  std::wstring anchor;
  // A block that is no message carries the number of the message before it: the "new" line after
  // message 1 has 1, the title has 0.
  std::size_t message;
  bool isMessage;
  std::wstring text;
};

std::vector<Expected> described(const std::vector<PageBlock>& blocks) {
  std::vector<Expected> out;
  for (const PageBlock& block : blocks) {
    std::wstring markup = block.markup;
    // The markup sits either in the block or in its pieces, so adding both gives the full text
    // with or without cutting.
    for (const auto& piece : block.pieces) markup += piece.markup;
    out.push_back({block.anchor, block.message, block.isMessage, BBS::Coe::shownText(markup)});
  }
  return out;
}

// The comparison of two vectors in EXPECT_EQ needs this for their elements.
bool operator==(const Expected& a, const Expected& b) {
  return a.anchor == b.anchor && a.message == b.message && a.isMessage == b.isMessage &&
         a.text == b.text;
}

// GoogleTest finds this by the argument's type and prints failed rows as readable fields.
void PrintTo(const Expected& e, std::ostream* os) {
  *os << "{" << testing::PrintToString(e.anchor) << ", " << e.message << ", " << e.isMessage
      << ", " << testing::PrintToString(e.text) << "}";
}

const wchar_t* const head = L"<html><head><title>t</title></head><body>\n";
const wchar_t* const tail = L"</body></html>\n";

TEST(PageBlocks, APageIsTakenApartAtItsLinkTargets) {
  // Blank space before the first anchor makes no block. A page without a body tag is still split,
  // and an anchor with nothing shown after it still gives its block, with empty text.
  const struct {
    const char* what;
    std::wstring page;
    std::vector<Expected> blocks;
  } cases[] = {
      {"title, messages and the new line",
       std::wstring(head) +
           L"<font size=\"+1\"><b>Title</b></font><br><br>\n"
           L"<a name=\"1\"></a>1 one<br><br>\n"
           L"<a name=\"new\"></a><hr><b>ここから新着</b><br><br>\n"
           L"<a name=\"2\"></a>2 two<br><br>\n" + tail,
       {{L"", 0, false, L"Title"},
        {L"1", 1, true, L"1 one"},
        {L"new", 1, false, L"ここから新着"},
        {L"2", 2, true, L"2 two"}}},
      {"nothing before the first message",
       std::wstring(head) + L"\n  \n<a name=\"7\"></a>seven\n<a name=\"9\"></a>nine" + tail,
       {{L"7", 7, true, L"seven"}, {L"9", 9, true, L"nine"}}},
      {"no body: one block", L"<a name=\"1\"></a>only",
       {{L"1", 1, true, L"only"}}},
      {"a transparent filter's empty line is no block",
       std::wstring(head) + L"<a name=\"1\"></a>\n<a name=\"2\"></a>two" + tail,
       {{L"1", 1, true, L""}, {L"2", 2, true, L"two"}}},
      {"an empty page", L"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(described(splitPage(c.page)), c.blocks) << c.what;
    // A size of 16 is small enough to bring cutting into play on these short rows, yet the same
    // blocks must come out.
    EXPECT_EQ(described(splitPage(c.page, 16)), c.blocks) << c.what << ", in pieces";
  }
}

TEST(PageBlocks, LongBlocksComeInMeasuredPieces) {
  std::wstring body;
  for (int i = 0; i < 300; ++i) body += L"word <br>";
  const std::wstring page = std::wstring(head) + L"<a name=\"1\"></a>" + body + tail;
  const std::vector<PageBlock> blocks = splitPage(page, 256);
  ASSERT_EQ(blocks.size(), 1u);
  // The body is 300 times 9 characters, 2700; at no more than 288 to a piece that takes at least
  // ten.
  ASSERT_GT(blocks[0].pieces.size(), 8u);
  EXPECT_TRUE(blocks[0].markup.empty());
  int lineBreaks = 0;
  for (const auto& piece : blocks[0].pieces) {
    EXPECT_LE(piece.markup.size(), 256u + 32u);
    lineBreaks += piece.lineBreaks;
  }
  // Breaks at which the body was cut still count in one of the pieces, so the sum loses none and
  // counts none twice.
  EXPECT_EQ(lineBreaks, 300);
  EXPECT_EQ(blocks[0].lineBreaks, 300);
  // The space after "word" counts as well, which makes five units a line.
  EXPECT_EQ(blocks[0].textUnits, 300u * 5u);

  // A short block is one piece, measured.
  const std::vector<PageBlock> one = splitPage(L"<a name=\"1\"></a>ab<br>\x3042", 256);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(one[0].pieces.size(), 1u);
  EXPECT_EQ(one[0].pieces[0].lineBreaks, 1);
  // Two letters at one unit each and one kana at two.
  EXPECT_EQ(one[0].pieces[0].textUnits, 4u);
}

}  // namespace
