/*
 * Walks from the thread view window down to its views: the board notebook, a board's thread
 * notebook, then the view on a thread page. Each lookup starts again from the window and gives
 * null when a step is missing, so the lookups chain and tabTitles() and viewsInTabOrder() can rely
 * on them. linkPoint() finds the spot that leftClick() then presses.
 */
#include "gui/support/ThreadViewProbe.h"

#include <wx/app.h>
#include <wx/html/htmlwin.h>

#include "bbs/coe/PageBlocks.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksHtmlView.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace ThreadViewProbe {

// The manager is declared before the window, so it is complete when the window receives its
// address.
ShownThreadView::ShownThreadView() : window(new TVWindow(&manager, nullptr)) {
  window->Show();
  processEvents();
}

ShownThreadView::~ShownThreadView() {
  // Destroy() only schedules the deletion of a top-level window; the events handled next carry it
  // out while the manager is still alive.
  window->Destroy();
  processEvents();
}

std::string utf8(const wxString& text) { return std::string(text.utf8_str().data()); }

void processEvents() {
  for (int i = 0; i < 3; ++i) wxTheApp->Yield(true);
  wxTheApp->ProcessIdle();
}

size_t descendantCount(const wxWindow& window) {
  size_t count = 1;
  for (const wxWindow* child : window.GetChildren()) count += descendantCount(*child);
  return count;
}

namespace {

// Looks at direct children only, not deeper, and takes the first that is a T or derived from it.
template <typename T>
T* firstChildOfKind(wxWindow& parent) {
  for (wxWindow* child : parent.GetChildren()) {
    if (auto* found = dynamic_cast<T*>(child)) return found;
  }
  return nullptr;
}

}  // namespace

wxBookCtrlBase* boardNotebook(TVWindow& window) {
  wxWindow* tabArea = wxWindow::FindWindowByName("ID_PANEL1", &window);
  return tabArea != nullptr ? firstChildOfKind<wxBookCtrlBase>(*tabArea) : nullptr;
}

wxBookCtrlBase* threadNotebook(TVWindow& window, size_t board) {
  wxBookCtrlBase* boards = boardNotebook(window);
  if (boards == nullptr || board >= boards->GetPageCount()) return nullptr;
  return firstChildOfKind<wxBookCtrlBase>(*boards->GetPage(board));
}

ksMessageView* threadView(TVWindow& window, size_t board, size_t thread) {
  wxBookCtrlBase* threads = threadNotebook(window, board);
  if (threads == nullptr || thread >= threads->GetPageCount()) return nullptr;
  return firstChildOfKind<ksMessageView>(*threads->GetPage(thread));
}

std::string pageSource(ksMessageView& view) { return utf8(view.markup()); }

std::string pageSource(ksHtmlView& view) { return utf8(*view.GetParser()->GetSource()); }

std::string pageSource(const wxString& page) {
  std::wstring blocks;
  // Split with the view's own row limit, so the text can be compared with what pageSource() gives
  // for a view.
  for (const BBS::Coe::PageBlock& block : BBS::Coe::splitPage(page, ksMessageView::maxRowCharacters)) {
    for (const BBS::Coe::MarkupPiece& piece : block.pieces) blocks += piece.markup;
  }
  return utf8(wxString(blocks));
}

TabTitles tabTitles(TVWindow& window) {
  TabTitles titles;
  wxBookCtrlBase* boards = boardNotebook(window);
  for (size_t b = 0; boards != nullptr && b < boards->GetPageCount(); ++b) {
    // The reference stays good through the inner loop, as titles grows again only in the next
    // round.
    auto& board = titles.emplace_back(utf8(boards->GetPageText(b)), std::vector<std::string>());
    wxBookCtrlBase* threads = threadNotebook(window, b);
    for (size_t t = 0; threads != nullptr && t < threads->GetPageCount(); ++t) {
      board.second.push_back(utf8(threads->GetPageText(t)));
    }
  }
  return titles;
}

std::vector<ksMessageView*> viewsInTabOrder(TVWindow& window) {
  std::vector<ksMessageView*> views;
  wxBookCtrlBase* boards = boardNotebook(window);
  for (size_t b = 0; boards != nullptr && b < boards->GetPageCount(); ++b) {
    wxBookCtrlBase* threads = threadNotebook(window, b);
    for (size_t t = 0; threads != nullptr && t < threads->GetPageCount(); ++t) {
      // A page without a view adds a null pointer, which keeps the later views at their places in
      // tab order.
      views.push_back(threadView(window, b, t));
    }
  }
  return views;
}

wxPoint linkPoint(ksMessageView& view, const wxString& href) {
  // Looked for on screen, as the pointer would.
  const wxSize client = view.GetClientSize();
  // Tries every third pixel, row by row from the top, which spares most hit tests; a link under
  // three pixels wide or high may slip through.
  for (int y = 1; y < client.y; y += 3) {
    for (int x = 1; x < client.x; x += 3) {
      if (view.linkAt(wxPoint(x, y)) != href) continue;
      // The middle of the link's line.
      int right = x;
      while (right + 1 < client.x && view.linkAt(wxPoint(right + 1, y)) == href) ++right;
      int bottom = y;
      while (bottom + 1 < client.y && view.linkAt(wxPoint(x, bottom + 1)) == href) ++bottom;
      // From the hit the link is followed right and down: a hit at (10, 4) reaching x 49 and y 16
      // gives (29, 10).
      return wxPoint((x + right) / 2, (y + bottom) / 2);
    }
  }
  return wxDefaultPosition;
}

namespace {

void findLinkCells(const wxHtmlCell* cell, const wxString& href,
                   std::vector<const wxHtmlCell*>& found) {
  for (; cell != nullptr; cell = cell->GetNext()) {
    if (cell->GetFirstChild() != nullptr) {
      // A container answers with the link at its own corner.
      findLinkCells(cell->GetFirstChild(), href, found);
      // The container itself is not added; its children have been searched and would otherwise be
      // joined by a cell that only repeats a link.
      continue;
    }
    const wxHtmlLinkInfo* link = cell->GetLink();
    // A cell without width takes no room on screen, so there is nothing to click.
    if (link != nullptr && link->GetHref() == href && cell->GetWidth() > 0) found.push_back(cell);
  }
}

}  // namespace

wxPoint linkPoint(ksHtmlView& view, const wxString& href) {
  std::vector<const wxHtmlCell*> cells;
  findLinkCells(view.GetInternalRepresentation(), href, cells);
  if (cells.empty()) return wxDefaultPosition;
  // The first one in sight, when the page holds several.
  const wxRect client(wxPoint(0, 0), view.GetClientSize());
  wxPoint first = wxDefaultPosition;
  for (const wxHtmlCell* cell : cells) {
    const wxPoint inPage = cell->GetAbsPos() + wxPoint(cell->GetWidth() / 2, cell->GetHeight() / 2);
    // Cells are placed in page coordinates and a click needs client ones: scrolled down by 300
    // pixels, a cell centre at y 420 lies at 120.
    const wxPoint point = view.CalcScrolledPosition(inPage);
    if (client.Contains(point)) return point;
    if (first == wxDefaultPosition) first = point;
  }
  // No such link is in sight, so this is the first one's place, outside the client area; the
  // caller has to scroll before clicking there.
  return first;
}

void leftClick(wxWindow& view, const wxPoint& point) {
  for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetPosition(point);
    event.SetEventObject(&view);
    view.GetEventHandler()->ProcessEvent(event);
  }
  processEvents();
}

}  // namespace ThreadViewProbe
