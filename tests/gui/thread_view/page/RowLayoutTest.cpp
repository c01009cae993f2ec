// A row laid out and drawn by the message view's own layout, on a real
// display's fonts: lines break at spaces and between wide characters and
// never run past the width, places in the text map to points and back,
// links are found where they are drawn, and text is drawn in its colours.
#include "gui/thread_view/page/RowLayout.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>

#include "bbs/coe/RichText.h"
#include "gui/thread_view/page/RowFonts.h"

namespace {

RowLayout laidOut(const std::wstring& markup, int width, RowFonts& fonts) {
  RowLayout layout(BBS::Coe::readRichText(markup));
  layout.layOut(width, fonts);
  return layout;
}

TEST(RowLayout, LinesBreakAtSpacesAndBetweenWideCharactersWithinTheWidth) {
  RowFonts fonts;
  const int line = fonts.lineHeight();
  std::wstring words;
  for (int i = 0; i < 300; ++i) words += L"a ";
  std::wstring wide(300, L'\x3042');
  std::wstring unbroken(300, L'x');
  for (const int width : {80, 400}) {
    SCOPED_TRACE(width);
    for (const std::wstring& markup : {words, wide, unbroken}) {
      const RowLayout layout = laidOut(markup, width, fonts);
      const std::wstring& text = layout.text().text;
      EXPECT_GT(layout.height(), 2 * line);
      // Every character lies within the width, on one line's height.
      for (std::size_t place = 0; place < text.size(); ++place) {
        if (text[place] == L' ') continue;
        const std::vector<wxRect> boxes = layout.boxesOf(place, place + 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_GE(boxes[0].x, 0);
        EXPECT_LE(boxes[0].GetRight(), width);
        // The middle of its box is the place of the character.
        const wxPoint middle(boxes[0].x + boxes[0].width / 2 - 1, boxes[0].y + boxes[0].height / 2);
        EXPECT_EQ(layout.placeAt(middle), place);
      }
    }
    // Words are never cut where a space could break the line.
    const RowLayout layout = laidOut(L"alpha beta gamma delta epsilon zeta eta theta", width, fonts);
    for (const std::wstring word : {L"alpha", L"gamma", L"epsilon", L"theta"}) {
      const std::size_t at = layout.text().text.find(word);
      EXPECT_EQ(layout.boxesOf(at, at + word.size()).size(), 1u);
    }
  }
}

TEST(RowLayout, LinksAreFoundWhereTheyAreDrawnInTheirColours) {
  RowFonts fonts;
  const RowLayout layout = laidOut(
      L"see <a href=\"#3\">&gt;&gt;3</a> and <a href=\"http://x/a.jpg\"><font color=\"#CC6600\">"
      L"http://x/a.jpg</font></a><br><b><font color=\"#006600\">name</font></b>",
      600, fonts);
  const std::wstring& text = layout.text().text;
  const auto boxOf = [&](const std::wstring& what) {
    const std::size_t at = text.find(what);
    return layout.boxesOf(at, at + what.size()).at(0);
  };
  const wxRect reply = boxOf(L">>3");
  const wxRect image = boxOf(L"http://x/a.jpg");
  const wxRect name = boxOf(L"name");
  EXPECT_EQ(layout.linkAt(reply.GetPosition() + wxPoint(2, 2)), 0);
  EXPECT_EQ(layout.linkAt(image.GetPosition() + wxPoint(2, 2)), 1);
  EXPECT_EQ(layout.linkAt(boxOf(L"see").GetPosition() + wxPoint(2, 2)), -1);
  EXPECT_EQ(layout.linkAt(name.GetPosition() + wxPoint(2, 2)), -1);
  EXPECT_GT(name.y, reply.y);

  wxBitmap bitmap(600, layout.height());
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    layout.draw(dc, 0, 0, 0, layout.height(), fonts, {});
  }
  const wxImage drawn = bitmap.ConvertToImage();
  // Whether a colour near wanted is drawn within box.
  const auto drawnIn = [&](const wxRect& box, const wxColour& wanted) {
    for (int y = box.y; y < box.GetBottom(); ++y) {
      for (int x = box.x; x < box.GetRight(); ++x) {
        const int red = drawn.GetRed(x, y), green = drawn.GetGreen(x, y),
                  blue = drawn.GetBlue(x, y);
        if (std::abs(red - wanted.Red()) + std::abs(green - wanted.Green()) +
                std::abs(blue - wanted.Blue()) < 40) {
          return true;
        }
      }
    }
    return false;
  };
  EXPECT_TRUE(drawnIn(reply, wxColour(0, 0, 255)));
  EXPECT_TRUE(drawnIn(image, wxColour(0xCC, 0x66, 0x00)));
  EXPECT_FALSE(drawnIn(image, wxColour(0, 0, 255)));
  EXPECT_TRUE(drawnIn(name, wxColour(0x00, 0x66, 0x00)));
  EXPECT_TRUE(drawnIn(boxOf(L"see"), *wxBLACK));
}

TEST(RowLayout, EmptyLinesAndRulesTakeTheirHeight) {
  RowFonts fonts;
  const int one = laidOut(L"a", 300, fonts).height();
  EXPECT_EQ(laidOut(L"a<br>", 300, fonts).height(), one);
  EXPECT_EQ(laidOut(L"a<br><br>", 300, fonts).height(), 2 * one);
  EXPECT_EQ(laidOut(L"<br>a<br><br>b<br><br>\n", 300, fonts).height(), 5 * one);
  EXPECT_GT(laidOut(L"a<hr>b", 300, fonts).height(), 2 * one);
}

}  // namespace
