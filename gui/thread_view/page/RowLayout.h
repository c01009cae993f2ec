#pragma once
// One row of a message view laid out: its text (see BBS::Coe::RichText)
// measured once in its fonts, then broken into lines for a width, at spaces
// and between wide characters, anywhere in a word wider than the row. A
// line is drawn with one text drawing per run of one style, so a line of a
// hundred one-letter words costs what one word does. Places in the text,
// which the find's marks and the selection are kept as, map to places on
// the lines and back.

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bbs/coe/RichText.h"

class RowFonts;
class wxDC;

class RowLayout {
 public:
  // A part of the text drawn on a colour of its own.
  struct Highlight {
    std::size_t start;
    std::size_t end;
    wxColour back;
    // The text's colour over it; the text's own when not valid.
    wxColour fore;
  };

  explicit RowLayout(BBS::Coe::RichText text);

  const BBS::Coe::RichText& text() const { return rich; }
  // Breaks the text into lines for width, measuring it first when the fonts
  // changed since.
  void layOut(int width, RowFonts& fonts);
  int width() const { return laidOutWidth; }
  int height() const { return totalHeight; }
  // The width of the longest line as laid out.
  int widestLine() const;

  // Draws the lines between clipTop and clipBottom (relative to the row),
  // the row's top left at (x, y).
  void draw(wxDC& dc, int x, int y, int clipTop, int clipBottom, RowFonts& fonts,
            const std::vector<Highlight>& highlights) const;

  // Where text [start, end) stands, relative to the row: a box for each line
  // it is on.
  std::vector<wxRect> boxesOf(std::size_t start, std::size_t end) const;
  // The place in the text nearest to point (relative to the row): before
  // the character whose middle lies right of it, on the line at its height.
  std::size_t placeAt(const wxPoint& point) const;
  // The link of the text under point (relative to the row); -1: none.
  int linkAt(const wxPoint& point) const;

 private:
  struct Segment {
    std::uint32_t start;
    std::uint32_t end;
    std::uint32_t runStart;  // where its run starts
    std::uint16_t style;
    int x;  // where start stands
  };
  struct Line {
    int top;
    int height;
    int ascent;
    std::uint32_t firstSegment;
    std::uint32_t endSegment;
    // The place in the text where the line starts, for a line of no text.
    std::uint32_t place;
    bool rule;
  };

  // The width of text [from, to) of one run.
  int span(std::size_t from, std::size_t to, std::size_t runStart) const;
  // Where a place of the segment (start to end) stands on its line.
  int xOf(const Segment& segment, std::size_t place) const;
  const Line* lineAt(int y) const;
  void measure(RowFonts& fonts);

  BBS::Coe::RichText rich;
  // For each character of a run, the width of the run up to and with it.
  std::vector<int> widths;
  std::uint32_t measuredWith = 0;
  std::vector<Segment> segments;
  std::vector<Line> lines;
  int laidOutWidth = -1;
  int totalHeight = 0;
};
