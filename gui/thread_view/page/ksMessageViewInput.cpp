/*
 * Turns mouse, wheel, key and scroll bar events into changes of the view's place, its selection
 * and its hovered link, and gathers the rows' text for copying. A point in the client area is
 * resolved to a row, then to coordinates within that row's layout, which is made on the spot if
 * missing. Press, motion and release share the selection and the press point; the release decides
 * whether the gesture selected text or clicked a link.
 */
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
  // The reference lasts only as long as the row keeps its layout, which rows far from the screen
  // give back, so don't hold it across scrolling.
  if (!rowReady(row)) layOutRow(row);
  return *rows[row].layout;
}



wxString ksMessageView::linkAt(const wxPoint& point) {
  if (rows.empty()) return {};
  const std::size_t row = rowAtY(point.y);
  const RowLayout& layout = laidOut(row);
  // With borders of 10 and a row starting at y 40, the client point (110, 55) is (100, 15) in the
  // layout.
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

TextSelection::Rows ksMessageView::selectionRows() const {
  return {[this](std::size_t row) { return rowText(row); },
          [this](std::size_t row) {
            // Needs row to be at least 1, as the join is the one with the row before. If rows 4 to
            // 6 are pieces of one block, 5 and 6 use their own join, and row 7 starts a new
            // message.
            if (rows[row].block != rows[row - 1].block) return TextSelection::Join::newMessage;
            switch (rows[row].join) {
              case BBS::Coe::MarkupPiece::Join::lineBreak:
                return TextSelection::Join::lineBreak;
              case BBS::Coe::MarkupPiece::Join::space:
                return TextSelection::Join::space;
              case BBS::Coe::MarkupPiece::Join::none:
                break;
            }
            return TextSelection::Join::none;
          }};
}

wxString ksMessageView::SelectionToText() const {
  return wxString(selection.text(selectionRows()));
}

wxString ksMessageView::ToText() const {
  ksMessageView& self = const_cast<ksMessageView&>(*this);
  // Blocks still waiting have no rows to read, so they are all made now, with no time limit.
  self.makeRows(Clock::time_point::max());
  self.updateScrollBar();
  if (rows.empty()) return {};
  TextSelection all;
  // The end is the last row and its text's length: {2, 5} for three rows, the last holding 5
  // characters. The reader's own selection is untouched.
  all.selectAll({rows.size() - 1, rowText(rows.size() - 1).size()});
  return wxString(all.text(selectionRows()));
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
  selection.selectAll({rows.size() - 1, rowText(rows.size() - 1).size()});
  Refresh();
}

void ksMessageView::clearSelection() {
  if (!selection.held()) return;
  selection.clear();
  Refresh();
}

// --- Input ------------------------------------------------------------------

void ksMessageView::OnScroll(wxScrollWinEvent& event) {
  if (event.GetOrientation() != wxVERTICAL) return;
  // A page leaves one line of the old screen in view: 584 pixels for a height of 600 and lines of
  // 16.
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
    // What remains is the thumb being dragged or let go; its position is used unscaled.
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
  // Multiplying before dividing keeps partial notches: a rotation of 40 out of 120, at 3 lines of
  // 16 pixels, scrolls up 16.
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
      // With a modifier held, the key is skipped on to other handlers.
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
      // With nothing copied, the key goes on through Skip.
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
  selection.press(textPointAt(pressPoint));
  // Capture keeps motion and the release coming while the pointer is outside the window.
  if (!HasCapture()) CaptureMouse();
  Refresh();
}

void ksMessageView::OnMotion(wxMouseEvent& event) {
  event.Skip();
  const wxPoint point = event.GetPosition();
  if (selection.isDragging() && event.LeftIsDown()) {
    // Dragging past an edge scrolls that way.
    const int screen = GetClientSize().GetHeight();
    if (point.y < 0) scrollBy(point.y);
    if (point.y > screen) scrollBy(point.y - screen);
    // Clamped after scrolling, so the selection extends to what is now at the edge. The inner max
    // keeps clamp's bounds in order when the height is 0.
    selection.dragTo(textPointAt(wxPoint(point.x, std::clamp(point.y, 0, std::max(0, screen - 1)))));
    Refresh();
    return;
  }
  hoverAt(point);
}

void ksMessageView::OnLeftUp(wxMouseEvent& event) {
  if (HasCapture()) ReleaseMouse();
  if (!selection.isDragging()) return;
  selection.release();
  const wxPoint point = event.GetPosition();
  // A shift of up to 2 pixels each way is still a click, and so is a longer one that selected
  // nothing.
  const bool moved = std::abs(point.x - pressPoint.x) > 2 || std::abs(point.y - pressPoint.y) > 2;
  if (moved && !selection.empty()) return;
  clearSelection();
  const wxString target = linkAt(point);
  if (target.empty()) return;
  wxHtmlLinkInfo link(target);
  link.SetEvent(&event);
  wxHtmlLinkEvent linkEvent(GetId(), link);
  linkEvent.SetEventObject(this);
  // Handled before returning, since the event and link live on the stack. It comes last, so a
  // handler may replace the page.
  HandleWindowEvent(linkEvent);
}

// Ends the drag, so a later button release returns early in OnLeftUp and follows no link.
void ksMessageView::OnCaptureLost(wxMouseCaptureLostEvent&) { selection.release(); }

void ksMessageView::hoverAt(const wxPoint& point) {
  const wxString link = linkAt(point);
  if (link == hoveredLink) return;
  // Stored before the callback runs, so that it finds the new state.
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
