/*
 * Draws the rows that show on screen and runs searches over the same rows. Painting walks down
 * from anchorRow and draws the rows whose layout has the current width; for others it schedules a
 * slice rather than laying them out inside the paint event. A search first completes the rows and
 * the index, and its matches then reach the screen as highlights built from each row's marks.
 */
#include "gui/thread_view/page/ksMessageView.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "gui/thread_view/page/ksMessageViewRow.h"

namespace {

using Clock = MessageViewClock;

const wxColour matchColour(255, 235, 90);
const wxColour currentMatchColour(255, 150, 50);

}  // namespace

// --- Painting ---------------------------------------------------------------



const std::vector<FindMarks::Mark>& ksMessageView::marksOf(std::size_t row) {
  return finds.of(row, [this](std::size_t index) { return rowText(index); });
}

// The row must already have a layout, which is dereferenced unchecked. y is the row's top in
// window coordinates, negative when the row starts above the screen.
void ksMessageView::drawRow(wxDC& dc, std::size_t index, int y) {
  Row& row = rows[index];
  const RowLayout& layout = *row.layout;
  std::vector<RowLayout::Highlight> highlights;
  if (finds.index().count() > 0) {
    for (const FindMarks::Mark& mark : marksOf(index)) {
      highlights.push_back({mark.start, mark.end,
                            finds.isCurrent(mark.match) ? currentMatchColour : matchColour,
                            wxNullColour});
    }
  }
  std::size_t start = 0;
  std::size_t end = 0;
  if (selection.partOf(index, layout.text().text.size(), start, end)) {
    highlights.push_back({start, end, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT),
                          wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)});
  }
  const int screen = GetClientSize().GetHeight();
  // The visible band is passed in the row's own coordinates: with y at -50 and a screen 600 high,
  // it runs from 50 to 650.
  layout.draw(dc, borders, y, -y, screen - y, fonts, highlights);
}

void ksMessageView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(GetBackgroundColour()));
  dc.Clear();
  if (rows.empty()) return;
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int screen = GetClientSize().GetHeight();
  bool missing = false;
  for (std::size_t row = anchorRow; row < rows.size(); ++row) {
    const int y = rowScreenY(row);
    if (y >= screen) break;
    // After a resize a row can still hold a layout of the old width. It is passed over, leaving
    // background in its place, and the rows after it are still drawn.
    if (!rows[row].layout || rows[row].layout->width() != contentWidth()) {
      missing = true;
      continue;
    }
    drawRow(dc, row, y);
  }
  if (missing) scheduleSlice();
}

std::vector<wxRect> ksMessageView::marksOnScreen() {
  std::vector<wxRect> current;
  std::vector<wxRect> others;
  const int screen = GetClientSize().GetHeight();
  for (std::size_t row = anchorRow; row < rows.size(); ++row) {
    const int y = rowScreenY(row);
    if (y >= screen) break;
    if (!rows[row].layout || finds.index().count() == 0) continue;
    for (const FindMarks::Mark& mark : marksOf(row)) {
      for (const wxRect& box : rows[row].layout->boxesOf(mark.start, mark.end)) {
        const wxRect shown(box.x + borders, box.y + y, box.width, box.height);
        if (shown.GetBottom() < 0 || shown.y >= screen) continue;
        (finds.isCurrent(mark.match) ? current : others).push_back(shown);
      }
    }
  }
  // Boxes of the current match lead the result, even when other matches stand above it.
  current.insert(current.end(), others.begin(), others.end());
  return current;
}

// --- Finding ----------------------------------------------------------------

std::size_t ksMessageView::findText(const wxString& what) {
  clearSelection();
  // What is not made or indexed yet is, now: the count is wanted at once.
  makeRows(Clock::time_point::max());
  // This must follow makeRows(), since indexing stops at the rows that exist. A deadline of max()
  // never passes, so no row is left for a later slice.
  indexSlice(Clock::time_point::max());
  updateScrollBar();
  finds.find(what);
  Refresh();
  return finds.index().count();
}

void ksMessageView::showMatch(std::size_t index) {
  if (index >= finds.index().count()) return;
  finds.choose(index);
  const std::size_t row = finds.index().match(index).row;
  // boxesOf() needs the layout. Laying out can also change the row's height, so the screen
  // position is read only afterwards.
  if (!rowReady(row)) layOutRow(row);
  int markY = 0;
  int markHeight = lineHeight;
  for (const FindMarks::Mark& mark : marksOf(row)) {
    if (mark.match != index) continue;
    const std::vector<wxRect> boxes = rows[row].layout->boxesOf(mark.start, mark.end);
    if (!boxes.empty()) {
      markY = boxes.front().y;
      markHeight = boxes.front().height;
    }
    break;
  }
  const int screen = GetClientSize().GetHeight();
  const int y = rowScreenY(row) + markY;
  // A match already in view stays where it is; another comes to the upper
  // third, with the lines before it for context.
  if (!(y >= 0 && y + markHeight <= screen)) {
    // The offset runs from the row's top to the screen's top: with markY 40 and a screen of 600 it
    // is -160, which puts the match 200 down.
    anchorAt(row, markY - screen / 3);
    keepInRange();
    updateScrollBar();
    scheduleSlice();
  }
  Refresh();
}

wxString ksMessageView::matchText(std::size_t index) {
  return finds.textOf(index, [this](std::size_t row) { return rowText(row); });
}

void ksMessageView::clearFind() {
  clearSelection();
  finds.forgetMatches();
  Refresh();
}
