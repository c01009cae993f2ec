/*
 * Breaks one block of styled text into lines for a width, draws it, and maps between points and
 * places in the text. measure() records running widths, layOut() cuts the items into segments with
 * an x and groups these into lines, and drawing, boxes and hit tests read the result. layOut()
 * must therefore run before them, and again once the fonts change. Places index rich.text;
 * coordinates count from the block's top left corner.
 */
#include "gui/thread_view/page/RowLayout.h"

#include <wx/dc.h>

#include <algorithm>

#include "gui/thread_view/page/RowFonts.h"

namespace {

using BBS::Coe::RichText;

// Characters a line may break before or after: those of the wide scripts.
bool isWide(wchar_t c) { return c >= 0x2E80; }

// This looks at the whole text and not at one item, so a space that ends one run allows a break at
// the start of the next. In "ab cd" the only break is before "c", at 3.
bool breaksBefore(const std::wstring& text, std::size_t at) {
  if (at == 0 || at >= text.size()) return false;
  return text[at - 1] == L' ' || isWide(text[at]) || isWide(text[at - 1]);
}

}  // namespace

RowLayout::RowLayout(BBS::Coe::RichText text) : rich(std::move(text)) {}

// Widths start again from zero at each text item, because each is measured by itself in its own
// font; characters outside text items keep 0. span() relies on this.
void RowLayout::measure(RowFonts& fonts) {
  widths.assign(rich.text.size(), 0);
  std::vector<int> runWidths;
  for (const RichText::Item& item : rich.items) {
    if (item.kind != RichText::Kind::text || item.end <= item.start) continue;
    const wxString run(rich.text.data() + item.start, item.end - item.start);
    fonts.measure(rich.styles[item.style], run, runWidths);
    std::copy(runWidths.begin(), runWidths.end(), widths.begin() + item.start);
  }
  measuredWith = fonts.generation();
}

// With running widths 7, 15, 22 in a run starting at 0, span(1, 3, 0) is 22 - 7 = 15. At the start
// of a run nothing is subtracted, as the entry before it belongs to another run or does not exist.
int RowLayout::span(std::size_t from, std::size_t to, std::size_t runStart) const {
  if (to <= from) return 0;
  return widths[to - 1] - (from > runStart ? widths[from - 1] : 0);
}

int RowLayout::widestLine() const {
  int widest = 0;
  for (const Line& line : lines) {
    if (line.endSegment <= line.firstSegment) continue;
    const Segment& last = segments[line.endSegment - 1];
    widest = std::max(widest, xOf(last, last.end));
  }
  return widest;
}

int RowLayout::xOf(const Segment& segment, std::size_t place) const {
  return segment.x + span(segment.start, place, segment.runStart);
}

void RowLayout::layOut(int width, RowFonts& fonts) {
  if (measuredWith != fonts.generation()) {
    measure(fonts);
    // New widths make the old lines void even when the width is the same, so the early return
    // below must not be taken.
    laidOutWidth = -1;
  }
  if (width == laidOutWidth) return;
  laidOutWidth = width;
  // laidOutWidth keeps the width as asked for, so that the same request is recognised next time,
  // while the lines are made for at least one pixel.
  width = std::max(width, 1);
  segments.clear();
  lines.clear();

  const BBS::Coe::TextStyle plain;
  int top = 0;
  int x = 0;
  std::uint32_t lineStart = 0;
  std::uint32_t place = 0;  // after the last character placed
  // Closes the line holding the segments from lineStart on. Its ascent and descent are the largest
  // among them, so mixed sizes share one baseline; a line without segments takes the plain font's
  // height and, as its place, the end of what was placed before.
  const auto finishLine = [&](bool rule) {
    Line line{top, 0, 0, lineStart, static_cast<std::uint32_t>(segments.size()), place, rule};
    int descent = 0;
    for (std::size_t s = lineStart; s < segments.size(); ++s) {
      const BBS::Coe::TextStyle& style = rich.styles[segments[s].style];
      line.ascent = std::max(line.ascent, fonts.ascent(style));
      descent = std::max(descent, fonts.descent(style));
    }
    if (lineStart == segments.size()) {
      line.ascent = fonts.ascent(plain);
      descent = fonts.descent(plain);
    }
    line.height = line.ascent + descent;
    if (lineStart < segments.size()) line.place = segments[lineStart].start;
    if (rule) line.height = fonts.lineHeight();
    lines.push_back(line);
    top += line.height;
    x = 0;
    lineStart = static_cast<std::uint32_t>(segments.size());
  };
  const auto placeRun = [&](std::uint32_t from, std::uint32_t to, const RichText::Item& item) {
    segments.push_back({from, to, item.start, item.style, x});
    x += span(from, to, item.start);
    place = to;
  };

  for (const RichText::Item& item : rich.items) {
    if (item.kind == RichText::Kind::lineBreak) {
      finishLine(false);
      continue;
    }
    if (item.kind == RichText::Kind::rule) {
      // Text in progress is closed first, so that the rule has a line to itself.
      if (lineStart < segments.size()) finishLine(false);
      finishLine(true);
      continue;
    }
    std::uint32_t from = item.start;
    if (lineStart == segments.size() && from < item.end && rich.text[from] == L' ') {
      place = ++from;  // no line starts with a space
    }
    while (from < item.end) {
      const int room = width - x;
      // The most characters that fit.
      std::uint32_t fit = from;
      {
        std::uint32_t low = from, high = item.end;
        while (low < high) {
          // Rounding up makes middle greater than low, so the search always advances. When a
          // hanging space has made room negative, nothing fits and fit stays at from.
          const std::uint32_t middle = low + (high - low + 1) / 2;
          if (span(from, middle, item.start) <= room) {
            low = middle;
          } else {
            high = middle - 1;
          }
        }
        fit = low;
      }
      // The line stays open here, so the next item goes on beside this one.
      if (fit == item.end) {
        placeRun(from, fit, item);
        break;
      }
      // The last place to break at within what fits; a space that does not
      // fit may hang past the end.
      std::uint32_t cut = fit;
      // fit is less than item.end from here on, so this character exists. With 10 pixels a
      // character and a width of 50, "abc defg" fits 5; the search goes back to 4, and "defg"
      // starts the next line.
      if (rich.text[fit] == L' ') {
        cut = fit + 1;
      } else {
        while (cut > from && !breaksBefore(rich.text, cut)) --cut;
      }
      if (cut > from) {
        placeRun(from, cut, item);
        finishLine(false);
        from = cut;
        // Further spaces after a wrap are passed over, yet place moves on with them, so an empty
        // line that follows still gets the right place.
        while (from < item.end && rich.text[from] == L' ' && lineStart == segments.size()) {
          place = ++from;
        }
        continue;
      }
      // No break was found after from. The same text is tried again on an empty line, where this
      // test fails, so it cannot repeat without end. If from carries on a word from an earlier run
      // and part of it fits, the word is split below instead.
      if (lineStart < segments.size() && (breaksBefore(rich.text, from) || fit == from)) {
        finishLine(false);  // the word goes to the next line whole
        continue;
      }
      // A word wider than the line: as much of it as fits, a character at
      // least.
      cut = std::max(fit, from + 1);
      placeRun(from, cut, item);
      finishLine(false);
      from = cut;
    }
  }
  // Text that ends with a line break has no open line here, so no empty line is added after it.
  if (lineStart < segments.size()) finishLine(false);
  totalHeight = std::max(top, 1);
}

// x and y say where the block stands on dc, while clipTop and clipBottom count from the block's
// own top. The fonts must be those of the last layOut(), since positions come from the widths
// measured then.
void RowLayout::draw(wxDC& dc, int x, int y, int clipTop, int clipBottom, RowFonts& fonts,
                     const std::vector<Highlight>& highlights) const {
  const auto first = std::upper_bound(lines.begin(), lines.end(), clipTop,
                                      [](int at, const Line& line) { return at < line.top + line.height; });
  for (auto line = first; line != lines.end() && line->top < clipBottom; ++line) {
    const int lineTop = y + line->top;
    if (line->rule) {
      dc.SetPen(wxPen(wxColour(160, 160, 160)));
      const int middle = lineTop + line->height / 2;
      dc.DrawLine(x, middle, x + laidOutWidth, middle);
      continue;
    }
    for (std::uint32_t s = line->firstSegment; s < line->endSegment; ++s) {
      const Segment& segment = segments[s];
      const BBS::Coe::TextStyle& style = rich.styles[segment.style];
      const int textTop = lineTop + line->ascent - fonts.ascent(style);
      const wxString shown(rich.text.data() + segment.start, segment.end - segment.start);
      dc.SetFont(fonts.font(style));
      const wxColour colour = fonts.colour(style);
      // Backgrounds go down first, then the text in its own colour, then the text once more inside
      // each box that has a text colour. Any other order would let a background cover the letters.
      std::vector<std::pair<wxRect, wxColour>> overdraw;
      for (const Highlight& highlight : highlights) {
        const std::size_t from = std::max<std::size_t>(highlight.start, segment.start);
        const std::size_t to = std::min<std::size_t>(highlight.end, segment.end);
        if (from >= to) continue;
        const int left = x + xOf(segment, from);
        const wxRect box(left, lineTop, x + xOf(segment, to) - left, line->height);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(highlight.back));
        dc.DrawRectangle(box);
        if (highlight.fore.IsOk()) overdraw.emplace_back(box, highlight.fore);
      }
      dc.SetTextForeground(colour);
      dc.DrawText(shown, x + segment.x, textTop);
      for (const auto& [box, fore] : overdraw) {
        // The whole segment is drawn again from the same start and clipped to the box, so the
        // recoloured letters fall exactly on the first ones.
        wxDCClipper clip(dc, box);
        dc.SetTextForeground(fore);
        dc.DrawText(shown, x + segment.x, textTop);
      }
    }
  }
}

// Gives one box for each line touched, from the first place covered to the last across segments,
// in the block's coordinates. An empty range gives no boxes.
std::vector<wxRect> RowLayout::boxesOf(std::size_t start, std::size_t end) const {
  std::vector<wxRect> boxes;
  for (const Line& line : lines) {
    int left = 0, right = 0;
    bool found = false;
    for (std::uint32_t s = line.firstSegment; s < line.endSegment; ++s) {
      const Segment& segment = segments[s];
      const std::size_t from = std::max<std::size_t>(start, segment.start);
      const std::size_t to = std::min<std::size_t>(end, segment.end);
      if (from >= to) continue;
      if (!found) left = xOf(segment, from);
      right = xOf(segment, to);
      found = true;
    }
    if (found) boxes.emplace_back(left, line.top, std::max(1, right - left), line.height);
  }
  return boxes;
}

// A y past the end gives the last line and a negative y the first; only a block without lines
// gives null.
const RowLayout::Line* RowLayout::lineAt(int y) const {
  if (lines.empty()) return nullptr;
  const auto found = std::upper_bound(lines.begin(), lines.end(), y,
                                      [](int at, const Line& line) { return at < line.top + line.height; });
  return found == lines.end() ? &lines.back() : &*found;
}

// Points above the block give the start of the text and points below it the end, so a drag that
// leaves the block still has a place.
std::size_t RowLayout::placeAt(const wxPoint& point) const {
  if (point.y < 0 || lines.empty()) return 0;
  if (point.y >= totalHeight) return rich.text.size();
  const Line* line = lineAt(point.y);
  // A rule or an empty line has no characters to compare with, so the place stored by layOut()
  // stands for it.
  if (line->firstSegment == line->endSegment) return line->place;
  for (std::uint32_t s = line->firstSegment; s < line->endSegment; ++s) {
    const Segment& segment = segments[s];
    for (std::uint32_t at = segment.start; at < segment.end; ++at) {
      const int left = xOf(segment, at);
      const int right = xOf(segment, at + 1);
      // The nearer edge of a character decides: for one from 10 to 20, x = 15 gives its own place
      // and x = 16 moves on to the next.
      if ((left + right) / 2 >= point.x) return at;
    }
  }
  return segments[line->endSegment - 1].end;
}

int RowLayout::linkAt(const wxPoint& point) const {
  if (point.y < 0 || point.y >= totalHeight) return -1;
  const Line* line = lineAt(point.y);
  for (std::uint32_t s = line->firstSegment; s < line->endSegment; ++s) {
    const Segment& segment = segments[s];
    // The right edge is excluded, so a point where two segments meet belongs to the second, and a
    // point past the end of the text finds no link.
    if (point.x >= segment.x && point.x < xOf(segment, segment.end)) {
      return rich.styles[segment.style].link;
    }
  }
  return -1;
}
