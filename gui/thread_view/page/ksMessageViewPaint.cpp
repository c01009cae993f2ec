#include "gui/thread_view/page/ksMessageView.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "bbs/text/TextFold.h"
#include "gui/thread_view/page/ksMessageViewRow.h"

namespace {

using Clock = MessageViewClock;

const wxColour matchColour(255, 235, 90);
const wxColour currentMatchColour(255, 150, 50);

}  // namespace

// --- Painting ---------------------------------------------------------------



const std::vector<ksMessageView::Mark>& ksMessageView::marksOf(std::size_t index) {
  const auto known = marks.find(index);
  if (known != marks.end()) return known->second;
  std::vector<Mark>& found = marks[index];
  const auto [first, last] = finder.matchesOf(index);
  if (first == last) return found;
  // Where the matches, found in the folded text, stand in the row's text.
  std::vector<std::size_t> origins;
  const std::wstring folded = BBS::TextFold::fold(rowText(index), origins);
  const std::vector<std::size_t> characterOf = ThreadFind::characterOfUnits(folded);
  for (std::size_t m = first; m < last; ++m) {
    const ThreadFind::Match& match = finder.match(m);
    const std::size_t startCharacter = characterOf[std::min<std::size_t>(match.start, characterOf.size() - 1)];
    const std::size_t endCharacter = characterOf[std::min<std::size_t>(match.end, characterOf.size() - 1)];
    const std::size_t start = origins[std::min<std::size_t>(startCharacter, origins.size() - 1)];
    const std::size_t end = origins[std::min<std::size_t>(endCharacter, origins.size() - 1)];
    found.push_back({start, end, m});
  }
  return found;
}

void ksMessageView::forgetMarks() { marks.clear(); }

void ksMessageView::drawRow(wxDC& dc, std::size_t index, int y) {
  Row& row = rows[index];
  const RowLayout& layout = *row.layout;
  std::vector<RowLayout::Highlight> highlights;
  if (finder.count() > 0) {
    for (const Mark& mark : marksOf(index)) {
      highlights.push_back({mark.start, mark.end,
                            matchChosen && mark.match == currentMatch ? currentMatchColour
                                                                      : matchColour,
                            wxNullColour});
    }
  }
  if (hasSelection && !(selectionAnchor == selectionEnd)) {
    const TextPoint from = std::min(selectionAnchor, selectionEnd);
    const TextPoint to = std::max(selectionAnchor, selectionEnd);
    if (index >= from.row && index <= to.row) {
      const std::size_t start = index == from.row ? from.place : 0;
      const std::size_t end = index == to.row ? to.place : rowText(index).size() + 1;
      highlights.push_back({start, end, wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT),
                            wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)});
    }
  }
  const int screen = GetClientSize().GetHeight();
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
    if (!rows[row].layout || finder.count() == 0) continue;
    for (const Mark& mark : marksOf(row)) {
      for (const wxRect& box : rows[row].layout->boxesOf(mark.start, mark.end)) {
        const wxRect shown(box.x + borders, box.y + y, box.width, box.height);
        if (shown.GetBottom() < 0 || shown.y >= screen) continue;
        (matchChosen && mark.match == currentMatch ? current : others).push_back(shown);
      }
    }
  }
  current.insert(current.end(), others.begin(), others.end());
  return current;
}

// --- Finding ----------------------------------------------------------------

std::size_t ksMessageView::findText(const wxString& what) {
  clearSelection();
  // What is not made or indexed yet is, now: the count is wanted at once.
  makeRows(Clock::time_point::max());
  indexSlice(Clock::time_point::max());
  updateScrollBar();
  finder.find(what);
  currentMatch = 0;
  matchChosen = false;
  forgetMarks();
  Refresh();
  return finder.count();
}

void ksMessageView::showMatch(std::size_t index) {
  if (index >= finder.count()) return;
  currentMatch = index;
  matchChosen = true;
  forgetMarks();
  const std::size_t row = finder.match(index).row;
  if (!rowReady(row)) layOutRow(row);
  int markY = 0;
  int markHeight = lineHeight;
  for (const Mark& mark : marksOf(row)) {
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
    anchorAt(row, markY - screen / 3);
    keepInRange();
    updateScrollBar();
    scheduleSlice();
  }
  Refresh();
}

wxString ksMessageView::matchText(std::size_t index) {
  if (index >= finder.count()) return {};
  const std::size_t row = finder.match(index).row;
  for (const Mark& mark : marksOf(row)) {
    if (mark.match == index) return wxString(rowText(row).substr(mark.start, mark.end - mark.start));
  }
  return {};
}

void ksMessageView::clearFind() {
  clearSelection();
  finder.forgetMatches();
  matchChosen = false;
  forgetMarks();
  Refresh();
}
