#include "gui/thread_view/TVWindow.h"

#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>

#include "app/KestruneApp.h"
#include "app/Translate.h"
#include "gui/main_window/KestruneFrame.h"
#include "bbs/marks/Favourites.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/shared/WindowPlaceKeeper.h"
#include "gui/thread_view/find/FindBar.h"
#include "gui/thread_view/page/PageFill.h"
#include "gui/thread_view/popups/ReplyPopups.h"
#include "gui/thread_view/TVWindowTabMgr.h"
#include "gui/thread_view/ksBoardTabPage.h"
#include "gui/thread_view/page/ksHtmlView.h"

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
const long TVWindow::ID_RELOAD_TOOL = wxNewId();
const long TVWindow::ID_WRITE_TOOL = wxNewId();
const long TVWindow::ID_MENU_WRITE = wxNewId();
const long TVWindow::ID_MENU_RELOAD = wxNewId();
const long TVWindow::ID_MENU_FIND = wxNewId();
const long TVWindow::ID_MENU_FIND_NEXT = wxNewId();
const long TVWindow::ID_MENU_FIND_PREVIOUS = wxNewId();
const long TVWindow::ID_MENU_CLOSE_TAB = wxNewId();
const long TVWindow::ID_MENU_NEXT_TAB = wxNewId();
const long TVWindow::ID_MENU_PREVIOUS_TAB = wxNewId();
const long TVWindow::ID_MENU_CLOSE_BOARD = wxNewId();
const long TVWindow::ID_MENU_CLOSE_WINDOW = wxNewId();
const long TVWindow::ID_TAB_MENU_CLOSE = wxNewId();

namespace {

// The title of the two tabs that stand in before the first thread is shown.
wxString placeholderTitle() { return tr("なんにもないよ"); }

// The smallest the whole window may become.
const wxSize smallestWindow(480, 360);

wxBitmap appBitmap(const wxImage& icon) {
  // Without the icon file the tool still needs a picture.
  return icon.IsOk() ? wxBitmap(icon)
                     : wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_TOOLBAR);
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
      // A closed thread view is only hidden and comes back as it was.
      if (!threadWindow->IsShown()) threadWindow->Show();
      // Focus alone leaves a window behind the main window out of sight.
      threadWindow->Raise();
      threadWindow->SetFocus();
    }
    return;
  }
  threadWindow = new TVWindow(this, parent, id);  // owned by the toolkit
  if (sessionSettings != nullptr) threadWindow->restorePlace(*sessionSettings->session());
  threadWindowShown = threadWindow->Show();
}

TVWindow::TVWindow(ksGuiMgr* guiManager, wxWindow* parent, wxWindowID, const wxPoint&,
                   const wxSize&)
    : contextMenu([this](const wxString& target) { openLink(target); },
                  [this] { toggleFavourite(); },
                  [this](const wxString& quote) { writeToThreadOf(contextMenuView.get(), quote); }),
      manager(guiManager) {
  Create(parent, wxID_ANY, tr("スレッド - Kestrune"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_FRAME_STYLE, "wxID_ANY");
  popups = std::make_unique<ReplyPopups>(this, [this](ksHtmlView& view) { prepareView(view); });
  SetClientSize(wxSize(910, 674));
  buildTabArea();
  buildBars();
  buildMenus();
  // The bars were taken from the client area; it is as large as it was.
  SetClientSize(wxSize(910, 674));
  auiManager = std::make_unique<wxAuiManager>(this, wxAUI_MGR_DEFAULT);

  // The draggable notebook of the frame, made empty at the lower-right
  // corner outside the layout. It is never shown: draggable tabs are built
  // inside the tab area when they are chosen.
  auto* draggableNotebook = new wxAuiNotebook();  // owned by the frame once created
  draggableNotebook->Hide();
  draggableNotebook->Create(this, wxNewId(), wxPoint(GetClientSize().x, GetClientSize().y),
                            wxSize(430, 200), wxAUI_NB_DEFAULT_STYLE | wxAUI_NB_WINDOWLIST_BUTTON);
  SetMinSize(smallestWindow);
  placeKeeper = std::make_unique<WindowPlaceKeeper>(*this);

  Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &TVWindow::OnDraggablePageClose, this);
  Bind(wxEVT_AUINOTEBOOK_TAB_MIDDLE_UP, &TVWindow::OnDraggableTabMiddleUp, this);
  Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &TVWindow::OnDraggableTabRightUp, this);
  Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &TVWindow::OnPageChanged, this);
  Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &TVWindow::OnPageChanged, this);
  Bind(wxEVT_CONTEXT_MENU, &TVWindow::OnTabContextMenu, this);
  Bind(wxEVT_CHAR_HOOK, &TVWindow::OnCharHook, this);
}

TVWindow::~TVWindow() {
  popups.reset();
  if (tabAreaManager) tabAreaManager->UnInit();
  auiManager->UnInit();
  htmlViews.clear();
  threadNotebooks.clear();
  draggableThreadNotebooks.clear();
  if (manager->threadWindow == this) manager->threadWindow = nullptr;
}

ksHtmlView* TVWindow::makeView(wxWindow* page, long id, const wxString& name) {
  auto* view =
      new ksHtmlView(page, id, wxDefaultPosition, wxSize(864, 568), wxHW_SCROLLBAR_AUTO, name);
  prepareView(*view);
  view->onPageSet = [this](ksHtmlView& shown) {
    // A page that took the place of the marked one is found in again.
    if (findBar->IsShown() && &shown == currentView()) findInView(&shown);
  };
  htmlViews.push_back(view);
  return view;
}

void TVWindow::useReadersFont() {
  for (ksHtmlView* view : htmlViews) view->useReadersFont();
}

void TVWindow::prepareView(ksHtmlView& view) {
  view.Bind(wxEVT_HTML_LINK_CLICKED, &TVWindow::OnLinkClicked, this);
  view.onHoveredLinkChanged = [this](ksHtmlView& over, const wxString& target,
                                     const wxPoint& screenPoint) {
    linkHovered(over, target, screenPoint);
  };
}

void TVWindow::buildTabArea() {
  auto* frameSizer = new wxBoxSizer(wxVERTICAL);
  tabAreaPanel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxSize(900, 650), wxTAB_TRAVERSAL,
                             "ID_PANEL1");
  auto* tabAreaSizer = new wxBoxSizer(wxHORIZONTAL);
  boardNotebook = new wxNotebook(tabAreaPanel, ID_NOTEBOOK1, wxDefaultPosition, wxSize(900, 650),
                                 wxNB_FIXEDWIDTH, "ID_NOTEBOOK1");
  auto* firstBoardPage = new ksBoardTabPage(boardNotebook, ID_PANEL2, "ID_PANEL2");
  auto* firstThreadNotebook = new wxNotebook(firstBoardPage, ID_NOTEBOOK2, wxDefaultPosition,
                                             wxSize(882, 611), wxNB_FIXEDWIDTH, "ID_NOTEBOOK2");
  auto* firstThreadPage = new wxPanel(firstThreadNotebook, ID_PANEL3, wxDefaultPosition,
                                      wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL3");
  ksHtmlView* firstView = makeView(firstThreadPage, ID_HTMLWINDOW1, "ID_HTMLWINDOW1");
  fillPage(firstThreadPage, firstView);
  firstThreadNotebook->AddPage(firstThreadPage, placeholderTitle(), false);
  fillPage(firstBoardPage, firstThreadNotebook);
  boardNotebook->AddPage(firstBoardPage, placeholderTitle(), false);
  threadNotebooks.push_back(firstThreadNotebook);
  bindThreadNotebook(firstThreadNotebook);

  // Centring would add nothing to a child that is stretched both ways.
  boardNotebook->SetMinSize(smallestPane);
  tabAreaSizer->Add(boardNotebook, 1, wxALL | wxEXPAND, 5);
  tabAreaPanel->SetSizer(tabAreaSizer);
  tabAreaSizer->SetSizeHints(tabAreaPanel);
  tabAreaPanel->SetMinSize(smallestPane);
  frameSizer->Add(tabAreaPanel, 1, wxALL | wxEXPAND, 0);

  findBar = new FindBar(this, {[this](const wxString&) { findInView(currentView()); },
                               [this](int step) { findNext(step); }, [this] { closeFindBar(); }});
  findBar->Hide();
  frameSizer->Add(findBar, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 3);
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
  toolBar->AddTool(ID_TAB_STYLE_TOOL, tr("タブスタイル"), appBitmap(ksGetApp().tabIcon),
                   wxNullBitmap, wxITEM_NORMAL, tr("タブのスタイルを変更します..."), wxEmptyString);
  toolBar->AddTool(ID_RELOAD_TOOL, tr("再読み込み"), appBitmap(ksGetApp().renewalIcon),
                   wxNullBitmap, wxITEM_NORMAL, tr("スレッドを再読み込みします (F5)"),
                   wxEmptyString);
  toolBar->AddTool(ID_WRITE_TOOL, tr("書き込み"), appBitmap(ksGetApp().writeIcon), wxNullBitmap,
                   wxITEM_NORMAL, tr("このスレに書き込みます"), wxEmptyString);
  toolBar->Realize();
  SetToolBar(toolBar);
  Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { reloadThread(); }, ID_RELOAD_TOOL);
  Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { writeToThread(); }, ID_WRITE_TOOL);
}

void TVWindow::buildMenus() {
  // The shortcuts are taken by the window's key handler before any control
  // sees them; the menu shows them and offers the same commands.
  auto* threadMenu = new wxMenu();  // owned by the menu bar
  threadMenu->Append(ID_MENU_RELOAD, tr("再読み込み\tF5"));
  threadMenu->Append(ID_MENU_WRITE, tr("このスレに書き込む..."));
  threadMenu->Append(ID_MENU_FIND, tr("スレッド内を検索...\tCtrl+F"));
  threadMenu->Append(ID_MENU_FIND_NEXT, tr("次を検索\tF3"));
  threadMenu->Append(ID_MENU_FIND_PREVIOUS, tr("前を検索\tShift+F3"));
  threadMenu->AppendSeparator();
  threadMenu->Append(ID_MENU_NEXT_TAB, tr("次のタブ\tCtrl+PgDn"));
  threadMenu->Append(ID_MENU_PREVIOUS_TAB, tr("前のタブ\tCtrl+PgUp"));
  threadMenu->Append(ID_MENU_CLOSE_TAB, tr("このタブを閉じる\tCtrl+W"));
  threadMenu->Append(ID_MENU_CLOSE_BOARD, tr("板を閉じる"));
  threadMenu->AppendSeparator();
  threadMenu->Append(ID_MENU_CLOSE_WINDOW, tr("スレッドウィンドウを閉じる"));
  auto* menuBar = new wxMenuBar();  // owned by the frame
  menuBar->Append(threadMenu, tr("スレッド(&T)"));
  SetMenuBar(menuBar);

  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { reloadThread(); }, ID_MENU_RELOAD);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { writeToThread(); }, ID_MENU_WRITE);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { showFindBar(); }, ID_MENU_FIND);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { findNext(1); }, ID_MENU_FIND_NEXT);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { findNext(-1); }, ID_MENU_FIND_PREVIOUS);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { selectNextThreadTab(1); }, ID_MENU_NEXT_TAB);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { selectNextThreadTab(-1); }, ID_MENU_PREVIOUS_TAB);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { closeThreadTab(); }, ID_MENU_CLOSE_TAB);
  Bind(wxEVT_MENU, &TVWindow::OnCloseBoardTool, this, ID_MENU_CLOSE_BOARD);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, ID_MENU_CLOSE_WINDOW);
}

int TVWindow::findPage(const wxBookCtrlBase& notebook, const wxString& title) {
  for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
    if (notebook.GetPageText(i) == title) return static_cast<int>(i);
  }
  return wxNOT_FOUND;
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

int TVWindow::boardOfThreadNotebook(const wxObject* notebook) const {
  const wxBookCtrlBase* boards = boardNotebookInForce();
  for (size_t i = 0; i < boards->GetPageCount(); ++i) {
    for (const wxWindow* child : boards->GetPage(i)->GetChildren()) {
      if (child == notebook) return static_cast<int>(i);
    }
  }
  return -1;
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

ksHtmlView* TVWindow::currentView() const {
  const wxBookCtrlBase* boards = boardNotebookInForce();
  const int board = boards->GetSelection();
  if (board == wxNOT_FOUND) return nullptr;
  for (const wxWindow* child : boards->GetPage(static_cast<size_t>(board))->GetChildren()) {
    if (const auto* threads = dynamic_cast<const wxBookCtrlBase*>(child)) {
      const int thread = threads->GetSelection();
      return thread == wxNOT_FOUND
                 ? nullptr
                 : viewOfThreadPage(threads->GetPage(static_cast<size_t>(thread)));
    }
  }
  return nullptr;
}

void TVWindow::showThread(const wxString& boardName, const ksGuiMgr::ThreadPage& thread) {
  showThread(boardName, thread.page, thread.title, thread.thread);
  showThreadStatus(thread.details, false);
}

void TVWindow::showThread(const wxString& boardName, const wxString& html,
                          const wxString& threadTitle, const BBS::ThreadAddress& thread) {
  placeThread(boardName, html, threadTitle, thread);
}

ksHtmlView* TVWindow::placeThread(const wxString& boardName, const wxString& html,
                                  const wxString& threadTitle, const BBS::ThreadAddress& thread) {
  followBoardOrder();
  popups->closeAll();
  ksHtmlView* view = nullptr;
  wxBookCtrlBase* boards = boardNotebookInForce();
  // Titles repeat: a thread the program knows is found by its address alone.
  const bool known = !thread.empty();
  const int board =
      known ? ksBoardTabPage::findBoard(*boards, thread.board()) : findPage(*boards, boardName);
  if (boards->GetPageText(0) == placeholderTitle()) {
    boards->SetPageText(0, boardName);
    if (auto* page = dynamic_cast<ksBoardTabPage*>(boards->GetPage(0))) {
      page->board = thread.board();
    }
    wxBookCtrlBase* threads = threadNotebookInForce(0);
    threads->SetPageText(0, threadTitle);
    view = viewOfThreadPage(threads->GetPage(0));
  } else if (board == wxNOT_FOUND) {
    view = addBoardTab(boardName, thread.board(), threadTitle);
  } else {
    // The board tab stays where it is: the reader may be busy in another one.
    wxBookCtrlBase* threads = threadNotebookInForce(static_cast<size_t>(board));
    const int shown =
        known ? ksBoardTabPage::findThread(*threads, thread) : findPage(*threads, threadTitle);
    if (shown != wxNOT_FOUND) {
      threads->SetSelection(static_cast<size_t>(shown));
      view = viewOfThreadPage(threads->GetPage(static_cast<size_t>(shown)));
    } else if (threads->GetPageCount() == 1 && threads->GetPageText(0) == placeholderTitle()) {
      // Every thread tab of the board was closed; its placeholder takes the thread.
      threads->SetPageText(0, threadTitle);
      view = viewOfThreadPage(threads->GetPage(0));
    } else {
      view = addThreadTab(*threads, threadTitle);
    }
  }
  if (view == nullptr) return nullptr;
  view->thread = thread;
  view->messageToShow = 0;
  view->showPage(html);
  viewInFront(view);
  return view;
}

ksHtmlView* TVWindow::addThreadTab(wxBookCtrlBase& threads, const wxString& title) {
  auto* page =
      new wxPanel(&threads, wxNewId(), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
  ksHtmlView* view = makeView(page, wxNewId(), "htmlWindow");
  fillPage(page, view);
  // Selected apart from adding: a draggable notebook that adds a page as
  // selected tells its parents it took the focus, and a draggable board
  // notebook then brings that board to the front.
  threads.AddPage(page, title, false);
  threads.SetSelection(threads.GetPageCount() - 1);
  return view;
}

ksHtmlView* TVWindow::addBoardTab(const wxString& boardName, const BBS::BoardAddress& board,
                                  const wxString& threadTitle) {
  wxBookCtrlBase* boards = boardNotebookInForce();
  auto* boardPage = new ksBoardTabPage(boards, wxNewId(), "panel");
  boardPage->board = board;
  wxBookCtrlBase* threads = nullptr;
  if (draggableTabsInForce()) {
    wxAuiNotebook* draggable = TabMgr::makeDraggableNotebook(boardPage, wxSize(882, 611));
    draggableThreadNotebooks.push_back(draggable);
    threads = draggable;
  } else {
    auto* standard = new wxNotebook(boardPage, wxNewId(), wxDefaultPosition, wxSize(882, 611),
                                    wxNB_FIXEDWIDTH, "notebook");
    threadNotebooks.push_back(standard);
    bindThreadNotebook(standard);
    threads = standard;
  }
  ksHtmlView* view = addThreadTab(*threads, threadTitle);
  fillPage(boardPage, threads);
  boards->AddPage(boardPage, boardName, true);
  return view;
}

void TVWindow::forgetView(ksHtmlView* view) {
  htmlViews.erase(std::remove(htmlViews.begin(), htmlViews.end(), view), htmlViews.end());
  if (findView == view) findView = nullptr;
  if (popups->threadView() == view) popups->closeAll();
}

void TVWindow::rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  const wxBookCtrlBase* boards = boardNotebookInForce();
  for (size_t i = 0; i < boards->GetPageCount(); ++i) {
    auto* page = dynamic_cast<ksBoardTabPage*>(boards->GetPage(i));
    if (page != nullptr && page->board == from) page->board = to;
  }
  for (ksHtmlView* view : htmlViews) {
    if (view->thread.board() == from) view->thread = view->thread.onBoard(to);
  }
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
  for (ksHtmlView* view : closing) forgetView(view);
  boards->DeletePage(index);
  if (draggableTabsInForce()) {
    draggableThreadNotebooks.erase(draggableThreadNotebooks.begin() + index);
  } else {
    threadNotebooks.erase(threadNotebooks.begin() + index);
  }
}

void TVWindow::closeThreadTab(size_t board, size_t thread) {
  followBoardOrder();
  if (board >= boardNotebookInForce()->GetPageCount()) return;
  wxBookCtrlBase* threads = threadNotebookInForce(board);
  if (thread >= threads->GetPageCount()) return;
  ksHtmlView* view = viewOfThreadPage(threads->GetPage(thread));
  if (threads->GetPageCount() == 1) {
    // A board tab keeps one thread tab: its placeholder, empty.
    threads->SetPageText(0, placeholderTitle());
    if (view != nullptr) {
      if (findView == view) findView = nullptr;
      if (popups->threadView() == view) popups->closeAll();
      view->thread = BBS::ThreadAddress();
      view->showPage(wxEmptyString);
    }
    return;
  }
  if (view != nullptr) forgetView(view);
  threads->DeletePage(thread);
}

void TVWindow::useStandardTabs() {
  if (!draggableTabsInForce()) return;
  followBoardOrder();
  popups->closeAll();
  const int board = draggableBoardNotebook->GetSelection();
  const int thread = board == wxNOT_FOUND
                         ? wxNOT_FOUND
                         : draggableThreadNotebooks.at(static_cast<size_t>(board))->GetSelection();
  tabMgr = std::make_unique<TabMgr>(tabAreaPanel, threadNotebooks, draggableThreadNotebooks);
  boardNotebook = tabMgr->toStandardTabs(std::move(tabAreaManager), draggableBoardNotebook);
  draggableBoardNotebook = nullptr;
  threadNotebooks = tabMgr->threadNotebooks();
  draggableThreadNotebooks = tabMgr->draggableThreadNotebooks();
  boardNotebook->SetMinSize(smallestPane);
  for (wxNotebook* threads : threadNotebooks) {
    bindThreadNotebook(threads);
  }
  afterTabsRebuilt(board, thread);
}

void TVWindow::useDraggableTabs() {
  if (draggableTabsInForce()) return;
  popups->closeAll();
  const int board = boardNotebook->GetSelection();
  const int thread = board == wxNOT_FOUND
                         ? wxNOT_FOUND
                         : threadNotebooks.at(static_cast<size_t>(board))->GetSelection();
  tabMgr = std::make_unique<TabMgr>(tabAreaPanel, threadNotebooks, draggableThreadNotebooks);
  tabAreaManager = tabMgr->toDraggableTabs(boardNotebook);
  draggableBoardNotebook = TabMgr::draggableBoardsOf(*tabAreaManager);
  boardNotebook = nullptr;
  threadNotebooks = tabMgr->threadNotebooks();
  draggableThreadNotebooks = tabMgr->draggableThreadNotebooks();
  afterTabsRebuilt(board, thread);
}

void TVWindow::afterTabsRebuilt(int board, int thread) {
  wxBookCtrlBase* boards = boardNotebookInForce();
  if (board != wxNOT_FOUND && static_cast<size_t>(board) < boards->GetPageCount()) {
    boards->SetSelection(static_cast<size_t>(board));
    wxBookCtrlBase* threads = threadNotebookInForce(static_cast<size_t>(board));
    if (thread != wxNOT_FOUND && static_cast<size_t>(thread) < threads->GetPageCount()) {
      threads->SetSelection(static_cast<size_t>(thread));
    }
  }
  // The keyboard focus was in a notebook that is gone; it goes to the page
  // in front, so that no key reaches a window that is no more.
  if (ksHtmlView* view = currentView()) view->SetFocus();
}

ThreadPageMenu& TVWindow::prepareContextMenu(ksHtmlView& view, const wxPoint& point) {
  contextMenuView = &view;
  contextMenuThread = threadMarkOf(view);
  using Favourite = ThreadPageMenu::Favourite;
  const Favourite favourite = !contextMenuThread ? Favourite::noThread
                              : manager->favourites().contains(*contextMenuThread)
                                  ? Favourite::kept
                                  : Favourite::notKept;
  contextMenu.prepareFor(view, point, favourite);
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
  // The tabs are rebuilt once the menu is gone and the key or click that
  // chose the entry has been delivered to the window that had it.
  menu.Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { CallAfter([this] { useStandardTabs(); }); },
      standardId);
  menu.Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { CallAfter([this] { useDraggableTabs(); }); },
      draggableId);
  PopupMenu(&menu);
}

void TVWindow::OnClose(wxCloseEvent& event) {
  if (event.CanVeto()) {
    // The thread view only goes out of sight with its tabs; the program
    // ends from the main window.
    popups->closeAll();
    Hide();
    event.Veto();
    return;
  }
  Destroy();
}
