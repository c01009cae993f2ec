/*
 * Builds and owns the arrangement of nested notebooks: a panel, a board notebook in it, and in
 * each board page one thread notebook. Thread notebooks are not stored but looked up among a board
 * page's children each time, so neither dragging nor a style switch can leave a stale pointer.
 * useStyle hands the pages to a TabMgr, takes over the board notebook it returns and selects the
 * same positions again. Callers must fetch notebooks anew after a switch.
 */
#include "gui/thread_view/tabs/ThreadNotebooks.h"

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

#include "app/Translate.h"
#include "gui/thread_view/TVWindowTabMgr.h"
#include "gui/thread_view/ksBoardTabPage.h"
#include "gui/thread_view/page/PageFill.h"

ThreadNotebooks::ThreadNotebooks(wxWindow& window,
                                 const std::function<wxWindow*(wxWindow& page)>& makeFirstView,
                                 MiddleClick onMiddleClick)
    : middleClick(std::move(onMiddleClick)) {
  tabArea = new wxPanel(&window, TVWindow::ID_PANEL1, wxDefaultPosition, wxSize(900, 650),
                        wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* tabAreaSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* boards = new wxNotebook(tabArea, TVWindow::ID_NOTEBOOK1, wxDefaultPosition,
                                wxSize(900, 650), wxNB_FIXEDWIDTH, "ID_NOTEBOOK1");
  auto* firstBoardPage = new ksBoardTabPage(boards, TVWindow::ID_PANEL2, "ID_PANEL2");
  auto* firstThreads = new wxNotebook(firstBoardPage, TVWindow::ID_NOTEBOOK2, wxDefaultPosition,
                                      wxSize(882, 611), wxNB_FIXEDWIDTH, "ID_NOTEBOOK2");
  auto* firstThreadPage = new wxPanel(firstThreads, TVWindow::ID_PANEL3, wxDefaultPosition,
                                      wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL3");
  // makeFirstView runs while boardNotebook is still unset, so it must not call back into this
  // object.
  fillPage(firstThreadPage, makeFirstView(*firstThreadPage));
  firstThreads->AddPage(firstThreadPage, placeholderTitle(), false);
  fillPage(firstBoardPage, firstThreads);
  boards->AddPage(firstBoardPage, placeholderTitle(), false);
  bindMiddleClick(*firstThreads);

  // Centring would add nothing to a child that is stretched both ways.
  boards->SetMinSize(smallestPane);
  tabAreaSizer->Add(boards, 1, wxALL | wxEXPAND, 5);
  tabArea->SetSizer(tabAreaSizer);
  // SetSizeHints stores the sizer's own minimum in the panel, so smallestPane has to be set after
  // it or it would be overwritten.
  tabAreaSizer->SetSizeHints(tabArea);
  tabArea->SetMinSize(smallestPane);
  boardNotebook = boards;
}

wxString ThreadNotebooks::placeholderTitle() {
  return tr("なんにもないよ");
}

ThreadNotebooks::~ThreadNotebooks() {
  // wxAuiManager hooks itself into the window it manages and has to be released before that window
  // is destroyed. With standard tabs there is no layout to release.
  if (draggableLayout) draggableLayout->UnInit();
}

std::size_t ThreadNotebooks::boardCount() const { return boardNotebook->GetPageCount(); }

wxBookCtrlBase* ThreadNotebooks::threadsIn(const wxWindow& boardPage) {
  for (wxWindow* child : boardPage.GetChildren()) {
    if (auto* threads = dynamic_cast<wxBookCtrlBase*>(child)) return threads;
  }
  return nullptr;
}

// The index must be below boardCount().
wxBookCtrlBase& ThreadNotebooks::threadsOf(std::size_t board) const {
  wxBookCtrlBase* threads = threadsIn(*boardNotebook->GetPage(board));
  // Every board page is made with its thread notebook.
  wxASSERT(threads != nullptr);
  return *threads;
}

int ThreadNotebooks::boardOf(const wxObject* notebook) const {
  for (std::size_t i = 0; i < boardCount(); ++i) {
    // Only addresses are compared, so any object an event names may be passed.
    if (threadsIn(*boardNotebook->GetPage(i)) == notebook) return static_cast<int>(i);
  }
  return wxNOT_FOUND;
}

wxBookCtrlBase& ThreadNotebooks::addBoard(
    const wxString& name, const BBS::BoardAddress& board,
    const std::function<void(wxBookCtrlBase& threads)>& addThreads) {
  auto* boardPage = new ksBoardTabPage(boardNotebook, wxNewId(), "panel");
  boardPage->board = board;
  wxBookCtrlBase* threads = nullptr;
  if (inForce == Style::draggable) {
    threads = TVWindow::TabMgr::makeDraggableNotebook(boardPage, wxSize(882, 611));
  } else {
    auto* standard = new wxNotebook(boardPage, wxNewId(), wxDefaultPosition, wxSize(882, 611),
                                    wxNB_FIXEDWIDTH, "notebook");
    bindMiddleClick(*standard);
    threads = standard;
  }
  // The last AddPage selects the board and can raise a page change, whose handler looks for the
  // thread in front. That thread must therefore be in place already.
  addThreads(*threads);
  fillPage(boardPage, threads);
  boardNotebook->AddPage(boardPage, name, true);
  return *threads;
}

// Destroys the page with its thread notebook and views; ThreadTabs::closeBoard drops its pointers
// to them first.
void ThreadNotebooks::deleteBoard(std::size_t index) { boardNotebook->DeletePage(index); }

void ThreadNotebooks::useStyle(Style wanted) {
  if (wanted == inForce) return;
  // The selection is noted as indices, since the notebooks that hold it are about to be replaced.
  const int board = boardNotebook->GetSelection();
  const int thread = board == wxNOT_FOUND
                         ? wxNOT_FOUND
                         : threadsOf(static_cast<std::size_t>(board)).GetSelection();
  std::vector<wxNotebook*> standard;
  std::vector<wxAuiNotebook*> draggable;
  for (std::size_t i = 0; i < boardCount(); ++i) {
    wxBookCtrlBase* threads = &threadsOf(i);
    // Sorted by actual class; the list of the kind not in force stays empty.
    if (auto* notebook = dynamic_cast<wxAuiNotebook*>(threads)) {
      draggable.push_back(notebook);
    } else if (auto* standardNotebook = dynamic_cast<wxNotebook*>(threads)) {
      standard.push_back(standardNotebook);
    }
  }
  tabMgr = std::make_unique<TVWindow::TabMgr>(tabArea, standard, draggable);
  if (wanted == Style::standard) {
    // The cast holds because wanted differs from inForce: going to standard means that the board
    // notebook is a wxAuiNotebook now. The other branch relies on the same rule.
    wxNotebook* standardBoards = tabMgr->toStandardTabs(std::move(draggableLayout),
                                                        static_cast<wxAuiNotebook*>(boardNotebook));
    standardBoards->SetMinSize(smallestPane);
    // The handlers were bound to the former notebooks; the new ones need their own.
    for (wxNotebook* threads : tabMgr->threadNotebooks()) bindMiddleClick(*threads);
    boardNotebook = standardBoards;
  } else {
    draggableLayout = tabMgr->toDraggableTabs(static_cast<wxNotebook*>(boardNotebook));
    boardNotebook = TVWindow::TabMgr::draggableBoardsOf(*draggableLayout);
  }
  inForce = wanted;
  // From here on threadsOf sees the new notebooks, boardNotebook having been replaced above. The
  // checks skip a position that no longer exists.
  if (board != wxNOT_FOUND && static_cast<std::size_t>(board) < boardCount()) {
    boardNotebook->SetSelection(static_cast<std::size_t>(board));
    wxBookCtrlBase& threads = threadsOf(static_cast<std::size_t>(board));
    if (thread != wxNOT_FOUND && static_cast<std::size_t>(thread) < threads.GetPageCount()) {
      threads.SetSelection(static_cast<std::size_t>(thread));
    }
  }
}

void ThreadNotebooks::bindMiddleClick(wxNotebook& threads) {
  // The captured notebook is the one the handler is bound to, so the reference cannot outlive it.
  // A click beside the tabs is skipped for others to handle.
  threads.Bind(wxEVT_MIDDLE_UP, [this, &threads](wxMouseEvent& event) {
    const int tab = threads.HitTest(event.GetPosition());
    if (tab == wxNOT_FOUND) {
      event.Skip();
      return;
    }
    middleClick(threads, static_cast<std::size_t>(tab));
  });
}
