#include "gui/thread_view/page/ksMessageView.h"

#include <wx/html/htmlwin.h>

#include <algorithm>

#include "gui/shared/ClipboardText.h"
#include "gui/thread_view/page/ksMessageViewRow.h"

namespace {

using Clock = MessageViewClock;

}  // namespace

// --- Selection and copying --------------------------------------------------

RowLayout& ksMessageView::laidOut(std::size_t row) {
  if (!rowReady(row)) layOutRow(row);
  return *rows[row].layout;
}



wxString ksMessageView::linkAt(const wxPoint& point) {
  if (rows.empty()) return {};
  const std::size_t row = rowAtY(point.y);
  const RowLayout& layout = laidOut(row);
  const int link = layout.linkAt(wxPoint(point.x - borders, point.y - rowScreenY(row)));
  return link < 0 ? wxString() : wxString(layout.text().links[static_cast<std::size_t>(link)]);
}

ksMessageView::TextPoint ksMessageView::textPointAt(const wxPoint& point) {
  if (rows.empty()) return {};
  if (point.y < 0 && anchorRow == 0 && scrollPosition() <= 0) return {0, 0};
  const std::size_t row = rowAtY(std::max(0, point.y));
  const RowLayout& layout = laidOut(row);
  return {row, layout.placeAt(wxPoint(point.x - borders, point.y - rowScreenY(row)))};
}

wxString ksMessageView::SelectionToText() const {
  if (!hasSelection || selectionAnchor == selectionEnd) return {};
  const TextPoint from = std::min(selectionAnchor, selectionEnd);
  const TextPoint to = std::max(selectionAnchor, selectionEnd);
  std::wstring text;
  for (std::size_t row = from.row; row <= to.row; ++row) {
    const std::wstring shown = rowText(row);
    const std::size_t start = row == from.row ? std::min(from.place, shown.size()) : 0;
    const std::size_t end = row == to.row ? std::min(to.place, shown.size()) : shown.size();
    if (row > from.row) {
      if (rows[row].block != rows[row - 1].block) {
        text += L"\n\n";
      } else if (rows[row].join == BBS::Coe::MarkupPiece::Join::lineBreak) {
        text += L'\n';
      } else if (rows[row].join == BBS::Coe::MarkupPiece::Join::space) {
        text += L' ';
      }
    }
    if (end > start) text.append(shown, start, end - start);
  }
  // Blank lines where the selection began or ended between messages are no
  // part of it.
  const std::size_t first = text.find_first_not_of(L'\n');
  const std::size_t last = text.find_last_not_of(L'\n');
  if (first == std::wstring::npos) return {};
  return wxString(text.substr(first, last + 1 - first));
}

wxString ksMessageView::ToText() const {
  ksMessageView& self = const_cast<ksMessageView&>(*this);
  self.makeRows(Clock::time_point::max());
  self.updateScrollBar();
  if (rows.empty()) return {};
  const bool had = hasSelection;
  const TextPoint anchor = selectionAnchor;
  const TextPoint end = selectionEnd;
  self.hasSelection = true;
  self.selectionAnchor = {0, 0};
  self.selectionEnd = {rows.size() - 1, rowText(rows.size() - 1).size()};
  wxString text = SelectionToText();
  self.hasSelection = had;
  self.selectionAnchor = anchor;
  self.selectionEnd = end;
  return text;
}

bool ksMessageView::copySelectionToClipboard() {
  const wxString text = SelectionToText();
  return !text.empty() && copyTextToClipboard(text);
}

void ksMessageView::selectAll() {
  // Everything is every row, those not made yet too.
  makeRows(Clock::time_point::max());
  updateScrollBar();
  if (rows.empty()) return;
  hasSelection = true;
  selectionAnchor = {0, 0};
  selectionEnd = {rows.size() - 1, rowText(rows.size() - 1).size()};
  Refresh();
}

void ksMessageView::clearSelection() {
  if (!hasSelection) return;
  hasSelection = false;
  Refresh();
}

// --- Input ------------------------------------------------------------------

void ksMessageView::OnScroll(wxScrollWinEvent& event) {
  if (event.GetOrientation() != wxVERTICAL) return;
  const int page = std::max(lineHeight, GetClientSize().GetHeight() - lineHeight);
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_TOP) {
    setScrollPosition(0);
  } else if (type == wxEVT_SCROLLWIN_BOTTOM) {
    setScrollPosition(maxScroll());
  } else if (type == wxEVT_SCROLLWIN_LINEUP) {
    anchorAt(anchorRow, anchorOffset - lineHeight);
  } else if (type == wxEVT_SCROLLWIN_LINEDOWN) {
    anchorAt(anchorRow, anchorOffset + lineHeight);
  } else if (type == wxEVT_SCROLLWIN_PAGEUP) {
    anchorAt(anchorRow, anchorOffset - page);
  } else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
    anchorAt(anchorRow, anchorOffset + page);
  } else {
    setScrollPosition(event.GetPosition());
  }
  keepInRange();
  updateScrollBar();
  scheduleSlice();
  Refresh();
}

void ksMessageView::OnMouseWheel(wxMouseEvent& event) {
  const int delta = std::max(1, event.GetWheelDelta());
  const int lines = std::max(1, event.GetLinesPerAction());
  scrollBy(-static_cast<std::int64_t>(event.GetWheelRotation()) * lines * lineHeight / delta);
}

void ksMessageView::OnKeyDown(wxKeyEvent& event) {
  const int page = std::max(lineHeight, GetClientSize().GetHeight() - lineHeight);
  const int modifiers = event.GetModifiers();
  switch (event.GetKeyCode()) {
    case WXK_UP:
      scrollBy(-lineHeight);
      return;
    case WXK_DOWN:
      scrollBy(lineHeight);
      return;
    case WXK_PAGEUP:
      if (modifiers != wxMOD_NONE) break;
      scrollBy(-page);
      return;
    case WXK_PAGEDOWN:
      if (modifiers != wxMOD_NONE) break;
      scrollBy(page);
      return;
    case WXK_HOME:
      setScrollPosition(0);
      scrollBy(0);
      updateScrollBar();
      scheduleSlice();
      Refresh();
      return;
    case WXK_END:
      setScrollPosition(maxScroll());
      updateScrollBar();
      scheduleSlice();
      Refresh();
      return;
    case 'C':
      if (modifiers == wxMOD_CONTROL && copySelectionToClipboard()) return;
      break;
    case 'A':
      if (modifiers == wxMOD_CONTROL) {
        selectAll();
        return;
      }
      break;
    default:
      break;
  }
  event.Skip();
}

void ksMessageView::OnLeftDown(wxMouseEvent& event) {
  SetFocus();
  pressPoint = event.GetPosition();
  selectionAnchor = selectionEnd = textPointAt(pressPoint);
  hasSelection = true;
  selecting = true;
  if (!HasCapture()) CaptureMouse();
  Refresh();
}

void ksMessageView::OnMotion(wxMouseEvent& event) {
  event.Skip();
  const wxPoint point = event.GetPosition();
  if (selecting && event.LeftIsDown()) {
    // Dragging past an edge scrolls that way.
    const int screen = GetClientSize().GetHeight();
    if (point.y < 0) scrollBy(point.y);
    if (point.y > screen) scrollBy(point.y - screen);
    selectionEnd = textPointAt(wxPoint(point.x, std::clamp(point.y, 0, std::max(0, screen - 1))));
    Refresh();
    return;
  }
  hoverAt(point);
}

void ksMessageView::OnLeftUp(wxMouseEvent& event) {
  if (HasCapture()) ReleaseMouse();
  if (!selecting) return;
  selecting = false;
  const wxPoint point = event.GetPosition();
  const bool moved = std::abs(point.x - pressPoint.x) > 2 || std::abs(point.y - pressPoint.y) > 2;
  if (moved && !(selectionAnchor == selectionEnd)) return;
  clearSelection();
  const wxString target = linkAt(point);
  if (target.empty()) return;
  wxHtmlLinkInfo link(target);
  link.SetEvent(&event);
  wxHtmlLinkEvent linkEvent(GetId(), link);
  linkEvent.SetEventObject(this);
  HandleWindowEvent(linkEvent);
}

void ksMessageView::OnCaptureLost(wxMouseCaptureLostEvent&) { selecting = false; }

void ksMessageView::hoverAt(const wxPoint& point) {
  const wxString link = linkAt(point);
  if (link == hoveredLink) return;
  hoveredLink = link;
  SetCursor(link.empty() ? wxNullCursor : wxCursor(wxCURSOR_HAND));
  if (onHoveredLinkChanged) onHoveredLinkChanged(*this, link, ClientToScreen(point));
}

void ksMessageView::OnLeave(wxMouseEvent& event) {
  event.Skip();
  if (hoveredLink.empty()) return;
  hoveredLink.clear();
  SetCursor(wxNullCursor);
  if (onHoveredLinkChanged)
    onHoveredLinkChanged(*this, wxString(), ClientToScreen(event.GetPosition()));
}
