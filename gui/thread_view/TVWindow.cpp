#include "gui/thread_view/TVWindow.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>

#include "app/KestruneApp.h"
#include "app/UiRequests.h"
#include "gui/main_window/KestruneFrame.h"
#include "gui/thread_view/LinkPolicy.h"
#include "gui/thread_view/PageFill.h"
#include "gui/thread_view/TVWindowTabMgr.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/thread_view/ksHtmlView.h"

const long TVWindow::ID_PANEL1 = wxNewId();
const long TVWindow::ID_NOTEBOOK1 = wxNewId();
const long TVWindow::ID_PANEL2 = wxNewId();
const long TVWindow::ID_NOTEBOOK2 = wxNewId();
const long TVWindow::ID_PANEL3 = wxNewId();
const long TVWindow::ID_HTMLWINDOW1 = wxNewId();
const long TVWindow::ID_STATUSBAR1 = wxNewId();
const long TVWindow::ID_TOOLBAR1 = wxNewId();
const long TVWindow::ID_CLOSE_BOARD_TOOL = wxNewId();
const long TVWindow::ID_TAB_STYLE_TOOL = wxNewId();

namespace {

wxString tr(const char* utf8) { return wxGetTranslation(wxString::FromUTF8(utf8)); }

// How much of a refused link the status bar shows.
constexpr size_t maxShownTargetLength = 200;

// The title of the two tabs that stand in before the first thread is shown.
wxString placeholderTitle() { return tr("なんにもないよ"); }

wxBitmap tabStyleBitmap() {
  const wxImage& icon = ksGetApp().tabIcon;
  // Without "./icons/tab.ico" the tool still needs a picture.
  return icon.IsOk() ? wxBitmap(icon) : wxArtProvider::GetBitmap(wxART_MISSING_IMAGE,
                                                                 wxART_TOOLBAR);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(TVWindow, wxFrame)
  EVT_TOOL(TVWindow::ID_CLOSE_BOARD_TOOL, TVWindow::OnCloseBoardTool)
  EVT_TOOL(TVWindow::ID_TAB_STYLE_TOOL, TVWindow::OnTabStyleTool)
  EVT_CLOSE(TVWindow::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

void ksGuiMgr::OpenThreadWindow(wxWindow* parent, int id) {
  if (threadWindowShown) {
    if (threadWindow != nullptr) {
      // Focus alone leaves a window behind the main window out of sight.
      threadWindow->Raise();
      threadWindow->SetFocus();
    }
    return;
  }
  threadWindow = new TVWindow(this, parent, id);  // owned by the toolkit
  threadWindowShown = threadWindow->Show();
}

TVWindow::TVWindow(ksGuiMgr* manager, wxWindow* parent, wxWindowID, const wxPoint&,
                   const wxSize&)
    : contextMenu([this](const wxString& target) { openLink(target); }), manager(manager) {
  Create(parent, wxID_ANY, tr("スレッド - Kestrune"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_FRAME_STYLE, "wxID_ANY");
  SetClientSize(wxSize(910, 674));
  buildTabArea();
  buildBars();
  auiManager = std::make_unique<wxAuiManager>(this, wxAUI_MGR_DEFAULT);

  // The draggable notebook of the frame, made empty at the lower-right
  // corner outside the layout. It is never shown: draggable tabs are built
  // inside the tab area when they are chosen.
  auto* draggableNotebook = new wxAuiNotebook();  // owned by the frame once created
  draggableNotebook->Hide();
  draggableNotebook->Create(this, wxNewId(), wxPoint(GetClientSize().x, GetClientSize().y),
                            wxSize(430, 200),
                            wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON);
  GetSizer()->SetSizeHints(this);

  Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &TVWindow::OnDraggablePageClose, this);
}

TVWindow::~TVWindow() {
  if (tabAreaManager) tabAreaManager->UnInit();
  auiManager->UnInit();
  htmlViews.clear();
  threadNotebooks.clear();
  draggableThreadNotebooks.clear();
  if (manager->threadWindow == this) manager->threadWindow = nullptr;
}

void TVWindow::buildTabArea() {
  auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
  tabAreaPanel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxSize(900, 650),
                             wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* tabAreaSizer = new wxBoxSizer(wxHORIZONTAL);
  boardNotebook = new wxNotebook(tabAreaPanel, ID_NOTEBOOK1, wxDefaultPosition, wxSize(900, 650),
                                 wxNB_FIXEDWIDTH, "ID_NOTEBOOK1");
  auto* firstBoardPage = new wxPanel(boardNotebook, ID_PANEL2, wxDefaultPosition, wxDefaultSize,
                                     wxTAB_TRAVERSAL, "ID_PANEL2");
  auto* firstThreadNotebook = new wxNotebook(firstBoardPage, ID_NOTEBOOK2, wxDefaultPosition,
                                             wxSize(882, 611), wxNB_FIXEDWIDTH, "ID_NOTEBOOK2");
  auto* firstThreadPage = new wxPanel(firstThreadNotebook, ID_PANEL3, wxDefaultPosition,
                                      wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL3");
  Bind(wxEVT_HTML_LINK_CLICKED, &TVWindow::OnLinkClicked, this, ID_HTMLWINDOW1);
  Bind(wxEVT_CONTEXT_MENU, &TVWindow::OnViewContextMenu, this, ID_HTMLWINDOW1);
  auto* firstView = new ksHtmlView(firstThreadPage, ID_HTMLWINDOW1, wxDefaultPosition,
                                   wxSize(864, 568), wxHW_SCROLLBAR_AUTO, "ID_HTMLWINDOW1");
  fillPage(firstThreadPage, firstView);
  firstThreadNotebook->AddPage(firstThreadPage, placeholderTitle(), false);
  fillPage(firstBoardPage, firstThreadNotebook);
  boardNotebook->AddPage(firstBoardPage, placeholderTitle(), false);
  htmlViews.push_back(firstView);
  threadNotebooks.push_back(firstThreadNotebook);

  // Centring would add nothing to a child that is stretched both ways.
  tabAreaSizer->Add(boardNotebook, 1, wxALL | wxEXPAND, 5);
  tabAreaPanel->SetSizer(tabAreaSizer);
  tabAreaSizer->SetSizeHints(tabAreaPanel);
  frameSizer->Add(tabAreaPanel, 1, wxALL | wxEXPAND, 0);
  SetSizer(frameSizer);
}

void TVWindow::buildBars() {
  statusBar = new wxStatusBar(this, ID_STATUSBAR1, wxST_SIZEGRIP, "ID_STATUSBAR1");
  const int widths[] = {-10};
  const int styles[] = {wxSB_NORMAL};
  statusBar->SetFieldsCount(1, widths);
  statusBar->SetStatusStyles(1, styles);
  SetStatusBar(statusBar);

  auto* toolBar = new wxToolBar(this, ID_TOOLBAR1, wxDefaultPosition, wxDefaultSize,
                                wxTB_HORIZONTAL, "ID_TOOLBAR1");
  toolBar->AddTool(ID_CLOSE_BOARD_TOOL, tr("閉じる"),
                   wxArtProvider::GetBitmap(wxART_CROSS_MARK, wxART_TOOLBAR), wxNullBitmap,
                   wxITEM_NORMAL, tr("板を閉じる"), wxEmptyString);
  toolBar->AddTool(ID_TAB_STYLE_TOOL, tr("タブスタイル"), tabStyleBitmap(), wxNullBitmap,
                   wxITEM_NORMAL, tr("タブのスタイルを変更します..."), wxEmptyString);
  toolBar->Realize();
  SetToolBar(toolBar);
}

TVWindow::PageSearch TVWindow::findPage(const wxBookCtrlBase& notebook, const wxString& title) {
  for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
    if (notebook.GetPageText(i) == title) return {true, i};
  }
  return {false, 0};
}

bool TVWindow::draggableTabsInForce() const { return draggableBoardNotebook != nullptr; }

wxBookCtrlBase* TVWindow::boardNotebookInForce() const {
  if (draggableTabsInForce()) return draggableBoardNotebook;
  return boardNotebook;
}

wxBookCtrlBase* TVWindow::threadNotebookInForce(size_t board) const {
  if (draggableTabsInForce()) return draggableThreadNotebooks.at(board);
  return threadNotebooks.at(board);
}

void TVWindow::followBoardOrder() {
  // Draggable board tabs can be moved by the reader; the lists follow the
  // board pages' order, each board page holding its thread notebook.
  if (!draggableTabsInForce()) return;
  std::vector<wxAuiNotebook*> ordered;
  for (size_t i = 0; i < draggableBoardNotebook->GetPageCount(); ++i) {
    for (wxWindow* child : draggableBoardNotebook->GetPage(i)->GetChildren()) {
      if (auto* threads = dynamic_cast<wxAuiNotebook*>(child)) {
        ordered.push_back(threads);
        break;
      }
    }
  }
  draggableThreadNotebooks = std::move(ordered);
}

ksHtmlView* TVWindow::viewOfThreadPage(const wxWindow* threadPage) const {
  for (ksHtmlView* view : htmlViews) {
    if (view->GetParent() == threadPage) return view;
  }
  return nullptr;
}

void TVWindow::showThread(const wxString& boardName, const wxString& html,
                          const wxString& threadTitle) {
  followBoardOrder();
  wxBookCtrlBase* boards = boardNotebookInForce();
  if (boards->GetPageText(0) == placeholderTitle()) {
    boards->SetPageText(0, boardName);
    wxBookCtrlBase* threads = threadNotebookInForce(0);
    threads->SetPageText(0, threadTitle);
    if (ksHtmlView* view = viewOfThreadPage(threads->GetPage(0))) view->showPage(html);
    return;
  }

  const PageSearch board = findPage(*boards, boardName);
  if (!board.found) {
    addBoardTab(boardName, threadTitle, html);
    return;
  }
  // The board tab stays where it is: the reader may be busy in another one.
  wxBookCtrlBase* threads = threadNotebookInForce(board.index);
  const PageSearch thread = findPage(*threads, threadTitle);
  if (!thread.found) {
    addThreadTab(*threads, threadTitle)->showPage(html);
    return;
  }
  threads->SetSelection(thread.index);
  if (ksHtmlView* view = viewOfThreadPage(threads->GetPage(thread.index))) view->showPage(html);
}

ksHtmlView* TVWindow::addThreadTab(wxBookCtrlBase& threads, const wxString& title) {
  auto* page = new wxPanel(&threads, wxNewId(), wxDefaultPosition, wxDefaultSize,
                           wxTAB_TRAVERSAL, "panel");
  const long viewId = wxNewId();
  Bind(wxEVT_HTML_LINK_CLICKED, &TVWindow::OnLinkClicked, this, viewId);
  Bind(wxEVT_CONTEXT_MENU, &TVWindow::OnViewContextMenu, this, viewId);
  auto* view = new ksHtmlView(page, viewId, wxDefaultPosition, wxSize(864, 568),
                              wxHW_SCROLLBAR_AUTO, "htmlWindow");
  fillPage(page, view);
  htmlViews.push_back(view);
  // Selected apart from adding: a draggable notebook that adds a page as
  // selected tells its parents it took the focus, and a draggable board
  // notebook then brings that board to the front.
  threads.AddPage(page, title, false);
  threads.SetSelection(threads.GetPageCount() - 1);
  return view;
}

void TVWindow::addBoardTab(const wxString& boardName, const wxString& threadTitle,
                           const wxString& html) {
  wxBookCtrlBase* boards = boardNotebookInForce();
  auto* boardPage = new wxPanel(boards, wxNewId(), wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL, "panel");
  wxBookCtrlBase* threads = nullptr;
  if (draggableTabsInForce()) {
    wxAuiNotebook* draggable = TabMgr::makeDraggableNotebook(boardPage, wxSize(882, 611));
    draggableThreadNotebooks.push_back(draggable);
    threads = draggable;
  } else {
    auto* standard = new wxNotebook(boardPage, wxNewId(), wxDefaultPosition, wxSize(882, 611),
                                    wxNB_FIXEDWIDTH, "notebook");
    threadNotebooks.push_back(standard);
    threads = standard;
  }
  ksHtmlView* view = addThreadTab(*threads, threadTitle);
  fillPage(boardPage, threads);
  boards->AddPage(boardPage, boardName, true);
  view->showPage(html);
}

void TVWindow::closeBoard(size_t index) {
  followBoardOrder();
  wxBookCtrlBase* boards = boardNotebookInForce();
  if (boards->GetPageCount() <= 1 || index >= boards->GetPageCount()) return;
  const wxWindow* boardPage = boards->GetPage(index);
  std::vector<ksHtmlView*> closing;
  for (ksHtmlView* view : htmlViews) {
    if (boardPage->IsDescendant(view)) closing.push_back(view);
  }
  for (const ksHtmlView* view : closing) {
    Unbind(wxEVT_HTML_LINK_CLICKED, &TVWindow::OnLinkClicked, this, view->GetId());
    Unbind(wxEVT_CONTEXT_MENU, &TVWindow::OnViewContextMenu, this, view->GetId());
  }
  boards->DeletePage(index);
  htmlViews.erase(std::remove_if(htmlViews.begin(), htmlViews.end(),
                                 [&closing](ksHtmlView* view) {
                                   return std::find(closing.begin(), closing.end(), view) !=
                                          closing.end();
                                 }),
                  htmlViews.end());
  if (draggableTabsInForce()) {
    draggableThreadNotebooks.erase(draggableThreadNotebooks.begin() + index);
  } else {
    threadNotebooks.erase(threadNotebooks.begin() + index);
  }
}

void TVWindow::openLink(const wxString& target) {
  if (!isBrowsableAddress(target)) {
    // The target comes from a stranger's post: a short, printable part of
    // it is enough to tell which link was meant.
    wxString shown;
    for (const wxUniChar c : target) {
      if (shown.length() >= maxShownTargetLength) {
        shown += wxString::FromUTF8("…");
        break;
      }
      shown += (c < 0x20 || (c >= 0x7f && c < 0xa0) || (c >= 0x200e && c <= 0x202e) ||
                (c >= 0x2066 && c <= 0x2069))
                   ? wxUniChar('?')
                   : c;
    }
    statusBar->SetStatusText(
        tr("このリンクは開きません（http:// と https:// のアドレスだけを開きます）: ") + shown);
    return;
  }
  statusBar->SetStatusText(wxEmptyString);
  uiRequests().openInBrowser(target);
}

void TVWindow::useStandardTabs() {
  if (!draggableTabsInForce()) return;
  followBoardOrder();
  tabMgr = std::make_unique<TabMgr>(tabAreaPanel, threadNotebooks, draggableThreadNotebooks);
  boardNotebook = tabMgr->toStandardTabs(std::move(tabAreaManager), draggableBoardNotebook);
  draggableBoardNotebook = nullptr;
  threadNotebooks = tabMgr->threadNotebooks();
  draggableThreadNotebooks = tabMgr->draggableThreadNotebooks();
}

void TVWindow::useDraggableTabs() {
  if (draggableTabsInForce()) return;
  tabMgr = std::make_unique<TabMgr>(tabAreaPanel, threadNotebooks, draggableThreadNotebooks);
  tabAreaManager = tabMgr->toDraggableTabs(boardNotebook);
  draggableBoardNotebook = TabMgr::draggableBoardsOf(*tabAreaManager);
  boardNotebook = nullptr;
  threadNotebooks = tabMgr->threadNotebooks();
  draggableThreadNotebooks = tabMgr->draggableThreadNotebooks();
}

ThreadPageMenu& TVWindow::prepareContextMenu(ksHtmlView& view, const wxPoint& point) {
  contextMenu.prepareFor(view, point);
  return contextMenu;
}

void TVWindow::OnCloseBoardTool(wxCommandEvent&) {
  const int selected = boardNotebookInForce()->GetSelection();
  if (selected != wxNOT_FOUND) closeBoard(static_cast<size_t>(selected));
}

void TVWindow::OnTabStyleTool(wxCommandEvent&) {
  wxMenu menu;
  const long standardId = wxNewId();
  const long draggableId = wxNewId();
  menu.Append(standardId, tr("標準のタブにする..."));
  menu.Append(draggableId, tr("ドラッグ可能なタブにする..."));
  menu.Bind(wxEVT_MENU, [this](wxCommandEvent&) { useStandardTabs(); }, standardId);
  menu.Bind(wxEVT_MENU, [this](wxCommandEvent&) { useDraggableTabs(); }, draggableId);
  PopupMenu(&menu);
}

void TVWindow::OnClose(wxCloseEvent&) {
  if (manager->putOffCloseWhileJobRuns(*this)) return;
  // The main window's own close takes everything it owns with it (settings
  // windows included) and this window too.
  if (manager->mainWindow != nullptr) manager->mainWindow->Close(true);
  Destroy();
}

void TVWindow::OnLinkClicked(wxHtmlLinkEvent& event) {
  // Taken here, so the view never loads the target itself.
  openLink(event.GetLinkInfo().GetHref());
}

void TVWindow::OnViewContextMenu(wxContextMenuEvent& event) {
  auto* view = dynamic_cast<ksHtmlView*>(event.GetEventObject());
  if (view == nullptr) return;
  wxPoint point = event.GetPosition();
  // From the keyboard there is no pointer position.
  point = point == wxDefaultPosition ? wxPoint(0, 0) : view->ScreenToClient(point);
  view->PopupMenu(&prepareContextMenu(*view, point), point);
}

void TVWindow::OnDraggablePageClose(wxAuiNotebookEvent& event) {
  // The draggable notebooks' own close buttons must not take pages away
  // behind the lists' back: a board closes as with the tool, a thread tab
  // only with its board.
  event.Veto();
  if (event.GetEventObject() == draggableBoardNotebook && event.GetSelection() >= 0) {
    closeBoard(static_cast<size_t>(event.GetSelection()));
  } else {
    statusBar->SetStatusText(tr("スレッドのタブは板を閉じると一緒に閉じます"));
  }
}
