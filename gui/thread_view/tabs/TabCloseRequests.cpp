/*
 * Turns pointer and menu requests on tabs into deferred closes in ThreadTabs. Events of the
 * draggable notebooks travel up to the window and are caught there, while the standard tabs' menu
 * is offered through tabContextMenu. Thread tabs go through closeThreadLater; boards are queued
 * here and end in closeBoard. No handler deletes a page itself, since the notebook that sent the
 * event is still at work on it.
 */
#include "gui/thread_view/tabs/TabCloseRequests.h"

#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/Translate.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/tabs/ThreadTabs.h"

TabCloseRequests::TabCloseRequests(wxWindow& owner, ThreadTabs& threadTabs)
    : window(owner), tabs(threadTabs) {
  window.Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &TabCloseRequests::OnDraggablePageClose, this);
  window.Bind(wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP, &TabCloseRequests::OnDraggableTabMiddleUp, this);
  window.Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &TabCloseRequests::OnDraggableTabRightUp, this);
}

TabCloseRequests::~TabCloseRequests() {
  window.Unbind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &TabCloseRequests::OnDraggablePageClose, this);
  window.Unbind(wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP, &TabCloseRequests::OnDraggableTabMiddleUp, this);
  window.Unbind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &TabCloseRequests::OnDraggableTabRightUp, this);
}

bool TabCloseRequests::isDraggableBoards(const wxBookCtrlBase* notebook) const {
  // With standard tabs this is false even for the board notebook; callers use it only to tell a
  // draggable board tab from a thread tab.
  return tabs.style() == ThreadTabs::Style::draggable && notebook == &tabs.notebooks().boards();
}

bool TabCloseRequests::tabContextMenu(wxContextMenuEvent& event) {
  auto* notebook = dynamic_cast<wxNotebook*>(event.GetEventObject());
  if (notebook == nullptr || tabs.notebooks().boardOf(notebook) == wxNOT_FOUND) return false;
  const wxPoint point = event.GetPosition() == wxDefaultPosition
                            ? wxPoint(0, 0)
                            : notebook->ScreenToClient(event.GetPosition());
  const int tab = notebook->HitTest(point);
  // From the keyboard: the tab in front.
  const int index = tab != wxNOT_FOUND ? tab : notebook->GetSelection();
  if (index != wxNOT_FOUND) {
    popUpTabMenu(*notebook, *notebook, static_cast<std::size_t>(index), point);
  }
  // True even when no tab was there to act on: the event did come from a thread notebook.
  return true;
}

void TabCloseRequests::popUpTabMenu(wxWindow& over, wxBookCtrlBase& notebook, std::size_t index,
                                    const wxPoint& point) {
  wxMenu menu;
  menu.Append(TVWindow::ID_TAB_MENU_CLOSE, tr("このタブを閉じる"));
  menu.Bind(
      wxEVT_MENU,
      [this, &notebook, index](wxCommandEvent&) { tabs.closeThreadLater(notebook, index); },
      TVWindow::ID_TAB_MENU_CLOSE);
  // PopupMenu returns once the menu is dismissed, so the menu can live on the stack. The chosen
  // command only queues the close, and no page is deleted while the menu is up.
  over.PopupMenu(&menu, point);
}

void TabCloseRequests::OnDraggablePageClose(wxAuiNotebookEvent& event) {
  // The draggable notebooks' own close buttons must not take pages away
  // behind the tabs' back: a board closes as with the tool, a thread tab
  // as with "このタブを閉じる", once the button's click has been handled.
  event.Veto();
  auto* notebook = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
  if (notebook == nullptr || event.GetSelection() < 0) return;
  const auto index = static_cast<std::size_t>(event.GetSelection());
  if (!isDraggableBoards(notebook)) {
    tabs.closeThreadLater(*notebook, index);
    return;
  }
  // The page is held, not its index: if board 2 is to close and board 0 goes first, FindPage finds
  // it at 1. A page already destroyed makes the reference null, and a switch to standard tabs in
  // between cancels the request.
  const wxWeakRef<wxWindow> page(notebook->GetPage(index));
  window.CallAfter([this, page] {
    if (!page || tabs.style() != ThreadTabs::Style::draggable) return;
    const int board = tabs.notebooks().boards().FindPage(page.get());
    if (board != wxNOT_FOUND) tabs.closeBoard(static_cast<std::size_t>(board));
  });
}

void TabCloseRequests::OnDraggableTabMiddleUp(wxAuiNotebookEvent& event) {
  auto* notebook = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
  // Skipping leaves clicks on board tabs, or on no tab, to the notebook's own handling.
  if (notebook == nullptr || isDraggableBoards(notebook) || event.GetSelection() < 0) {
    event.Skip();
    return;
  }
  OnDraggablePageClose(event);
}

void TabCloseRequests::OnDraggableTabRightUp(wxAuiNotebookEvent& event) {
  auto* notebook = dynamic_cast<wxAuiNotebook*>(event.GetEventObject());
  if (notebook == nullptr || isDraggableBoards(notebook) || event.GetSelection() < 0) {
    event.Skip();
    return;
  }
  // The notebook event carries no pointer position, so the mouse is asked. The point has to be in
  // the coordinates of the window the menu pops up over.
  popUpTabMenu(window, *notebook, static_cast<std::size_t>(event.GetSelection()),
               window.ScreenToClient(wxGetMousePosition()));
}
