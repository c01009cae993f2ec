#include "gui/thread_view/TVWindowTabMgr.h"

#include <wx/aui/auibook.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>

#include "gui/thread_view/page/PageFill.h"

namespace {

const char* const centrePaneName = "notebook_content";

struct MovedPage {
  wxWindow* window;
  wxString title;
};

// Every page of notebook, taken out in order; none is destroyed.
std::vector<MovedPage> takePages(wxBookCtrlBase& notebook) {
  std::vector<MovedPage> pages;
  pages.reserve(notebook.GetPageCount());
  while (notebook.GetPageCount() > 0) {
    pages.push_back({notebook.GetPage(0), notebook.GetPageText(0)});
    notebook.RemovePage(0);
  }
  return pages;
}

void putPages(const std::vector<MovedPage>& pages, wxBookCtrlBase& notebook, int selection) {
  for (const MovedPage& page : pages) {
    page.window->Reparent(&notebook);
    // A draggable notebook hides the pages it does not show, and a hidden
    // page would get no tab in a standard one.
    page.window->Show();
    notebook.AddPage(page.window, page.title, false);
  }
  if (selection != wxNOT_FOUND && static_cast<size_t>(selection) < notebook.GetPageCount()) {
    notebook.SetSelection(static_cast<size_t>(selection));
  }
}

// A standard notebook for pages to be moved into, made out of sight: a page
// moved into a shown window is only shown once the events waiting now have
// been handled, and GTK brings no hidden page to the front. Made as large as
// it will be laid out, since GTK also complains of a notebook given less room
// than its tabs take.
wxNotebook* makeHiddenNotebook(wxWindow* parent) {
  const wxSize inner = parent->GetClientSize() - wxSize(10, 10);
  auto* notebook = new wxNotebook();  // owned by parent once created
  notebook->Hide();
  notebook->Create(parent, wxNewId(), wxDefaultPosition,
                   wxSize(std::max(inner.x, 100), std::max(inner.y, 100)), 0, "notebook");
  return notebook;
}

void movePages(wxBookCtrlBase& from, wxBookCtrlBase& to) {
  const int selection = from.GetSelection();
  putPages(takePages(from), to, selection);
}

}  // namespace

TVWindow::TabMgr::TabMgr(wxPanel* area, std::vector<wxNotebook*> threadNotebooks,
                         std::vector<wxAuiNotebook*> draggableThreadNotebooks)
    : tabArea(area),
      notebooks(std::move(threadNotebooks)),
      draggableNotebooks(std::move(draggableThreadNotebooks)) {}

TVWindow::TabMgr::~TabMgr() {
  notebooks.clear();
  draggableNotebooks.clear();
}

wxAuiNotebook* TVWindow::TabMgr::makeDraggableNotebook(wxWindow* boardPage, const wxSize& size) {
  auto* notebook =
      new wxAuiNotebook(boardPage, wxNewId(), wxDefaultPosition, size, wxAUI_NB_DEFAULT_STYLE);
  notebook->SetName("notebook");
  return notebook;
}

wxAuiNotebook* TVWindow::TabMgr::makeHiddenDraggableNotebook(wxWindow* parent) {
  auto* notebook = new wxAuiNotebook();  // owned by parent once created
  notebook->Hide();
  notebook->Create(parent, wxNewId(), wxDefaultPosition, wxDefaultSize, wxAUI_NB_DEFAULT_STYLE);
  notebook->SetName("notebook");
  return notebook;
}

wxAuiNotebook* TVWindow::TabMgr::draggableBoardsOf(wxAuiManager& dockManager) {
  return static_cast<wxAuiNotebook*>(dockManager.GetPane(centrePaneName).window);
}

std::unique_ptr<wxAuiManager> TVWindow::TabMgr::toDraggableTabs(wxNotebook* boards) {
  // Made out of sight, as the standard ones are: a page moved into a shown
  // window is shown only once the events waiting now are handled, and a
  // key that comes before reaches a window not yet on the screen.
  wxAuiNotebook* draggableBoards = makeHiddenDraggableNotebook(tabArea);
  // Out of sight before its pages are taken out: a standard notebook drawn
  // while it is emptied has no room left for its tabs.
  boards->Hide();
  const int boardSelection = boards->GetSelection();
  const std::vector<MovedPage> boardPages = takePages(*boards);
  for (size_t i = 0; i < boardPages.size() && i < notebooks.size(); ++i) {
    wxAuiNotebook* threads = makeHiddenDraggableNotebook(boardPages[i].window);
    movePages(*notebooks[i], *threads);
    threads->Show();
    fillPage(boardPages[i].window, threads);
    notebooks[i]->Destroy();
    draggableNotebooks.push_back(threads);
  }
  putPages(boardPages, *draggableBoards, boardSelection);
  draggableBoards->Show();

  auto dockManager = std::make_unique<wxAuiManager>(tabArea, wxAUI_MGR_DEFAULT);
  dockManager->AddPane(draggableBoards,
                       wxAuiPaneInfo().Name(centrePaneName).CenterPane().PaneBorder(false));
  dockManager->Update();
  boards->Destroy();
  notebooks.clear();
  return dockManager;
}

wxNotebook* TVWindow::TabMgr::toStandardTabs(std::unique_ptr<wxAuiManager> dockManager,
                                             wxAuiNotebook* draggableBoards) {
  wxNotebook* boards = makeHiddenNotebook(tabArea);
  draggableBoards->Hide();
  const int boardSelection = draggableBoards->GetSelection();
  const std::vector<MovedPage> boardPages = takePages(*draggableBoards);
  for (size_t i = 0; i < boardPages.size() && i < draggableNotebooks.size(); ++i) {
    wxNotebook* threads = makeHiddenNotebook(boardPages[i].window);
    movePages(*draggableNotebooks[i], *threads);
    threads->Show();
    fillPage(boardPages[i].window, threads);
    draggableNotebooks[i]->Destroy();
    notebooks.push_back(threads);
  }
  putPages(boardPages, *boards, boardSelection);
  boards->Show();

  // The manager's drop hint is a window of the tab area that would outlive
  // the manager; turning hints off destroys it.
  dockManager->SetFlags(
      dockManager->GetFlags() &
      ~(wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_VENETIAN_BLINDS_HINT | wxAUI_MGR_RECTANGLE_HINT));
  dockManager->UnInit();
  dockManager.reset();
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);  // owned by the tab area
  sizer->Add(boards, 1, wxALL | wxEXPAND, 5);
  tabArea->SetSizer(sizer);
  tabArea->Layout();
  draggableBoards->Destroy();
  draggableNotebooks.clear();
  return boards;
}
