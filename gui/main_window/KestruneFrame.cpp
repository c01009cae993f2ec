/*
 * Builds the main window and joins its parts: the trees on the left and the thread lists on the
 * right of a splitter, with the menus, keys and status bar around them. Most public methods only
 * pass the call on to the helper that owns the trees or the one that owns the tabs. These helpers
 * and the manager report back through callbacks set in the constructor, after the controls they
 * touch exist. The status bar is shared by fetch progress, notices of moved boards and the counts,
 * and updateStatusText() decides which of them shows.
 */
#include "gui/main_window/KestruneFrame.h"

#include <wx/aboutdlg.h>
#include <wx/app.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "app/Settings.h"
#include "app/Translate.h"
#include "app/Version.h"
#include "bbs/LogFolder.h"
#include "bbs/Mgr2ch.h"
#include "gui/main_window/thread_list/ksBoardTabs.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/main_window/trees/ksBoardTrees.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksWindowOwner.h"
#include "gui/shared/EnclosingWindow.h"
#include "gui/shared/ProgramIcon.h"
#include "gui/shared/WindowPlaceKeeper.h"

namespace {

// Drawn once when the program starts.
const long ID_PANEL1 = wxNewId();
const long ID_SPLITTERWINDOW1 = wxNewId();
const long ID_TREECTRL1 = wxNewId();
const long ID_PANEL5 = wxNewId();
const long ID_TREECTRL2 = wxNewId();
const long ID_PANEL6 = wxNewId();
const long ID_TREECTRL3 = wxNewId();
const long ID_PANEL7 = wxNewId();
const long ID_TREECTRL4 = wxNewId();
const long ID_PANEL8 = wxNewId();
const long ID_NOTEBOOK2 = wxNewId();
const long ID_PANEL2 = wxNewId();
const long ID_TREECTRL5 = wxNewId();
const long ID_PANEL3 = wxNewId();
const long ID_TREECTRL6 = wxNewId();
const long ID_PANEL4 = wxNewId();
const long ID_NOTEBOOK1 = wxNewId();
const long ID_NOTEBOOK3 = wxNewId();
// The menu ids have to stand above the event table. Statics of one file are initialised from top
// to bottom, and the table's entries take the ids' values when they are made.
const long ID_MENUITEM_SHOW_THREAD_WINDOW = wxNewId();
const long ID_MENUITEM_IMPORT = wxNewId();
const long ID_MENUITEM_EXPORT = wxNewId();
const long ID_MENUITEM_QUIT = wxNewId();
const long ID_MENUITEM_REFRESH_BOARDS = wxNewId();
const long ID_MENUITEM_STOP = wxNewId();
const long ID_MENUITEM_REFRESH_THREADS = wxNewId();
const long ID_MENUITEM_SETTINGS = wxNewId();
const long ID_MENUITEM_RELEASE_NOTES = wxNewId();
const long ID_MENUITEM_ABOUT = wxNewId();
const long ID_STATUSBAR1 = wxNewId();

// The margin around every control, as the window was first laid out.
constexpr int margin = 8;
// The board side's width when the window opens.
constexpr int boardSideWidth = 256;

// A page that grows its one control with it.
wxPanel* addPage(wxNotebook* notebook, long id, const char* name, const char* title) {
  auto* page = new wxPanel(notebook, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name);
  // fill() adds to this sizer, so each page needs it before its control comes.
  page->SetSizer(new wxBoxSizer(wxVERTICAL));
  notebook->AddPage(page, tr(title), false);
  return page;
}

// Gives the control all the page's space less the margin, and returns it with its own type so that
// a caller can make and store it in one expression. The page must have a sizer already.
template <typename Control>
Control* fill(wxWindow* page, Control* control) {
  page->GetSizer()->Add(control, 1, wxEXPAND | wxALL, margin);
  return control;
}

wxTreeCtrl* addTree(wxWindow* page, long id, const char* name, const wxSize& size,
                    long extraStyle = 0) {
  // The position and size given here are only starting values; the page's sizer sets both at the
  // first layout.
  return fill(page, new wxTreeCtrl(page, id, wxPoint(margin, margin), size,
                                   wxTR_DEFAULT_STYLE | extraStyle, wxDefaultValidator, name));
}

}  // namespace

// Bound to the ids the helpers already have, so a command sent by their menus can be recognised
// under either name.
const long& KestruneFrame::ID_TAB_CLOSE = ksBoardTabs::ID_TAB_CLOSE;
const long& KestruneFrame::ID_TAB_CLOSE_OTHERS = ksBoardTabs::ID_TAB_CLOSE_OTHERS;
const long& KestruneFrame::ID_BOARD_FAVOURITE = ksBoardTrees::ID_BOARD_FAVOURITE;

// clang-format off
wxBEGIN_EVENT_TABLE(KestruneFrame, wxFrame)
  EVT_MENU(ID_MENUITEM_SHOW_THREAD_WINDOW, KestruneFrame::OnShowThreadWindow)
  EVT_MENU(ID_MENUITEM_QUIT, KestruneFrame::OnQuit)
  EVT_MENU(ID_MENUITEM_REFRESH_BOARDS, KestruneFrame::OnRefreshBoardList)
  EVT_MENU(ID_MENUITEM_STOP, KestruneFrame::OnStop)
  EVT_MENU(ID_MENUITEM_REFRESH_THREADS, KestruneFrame::OnRefreshThreadList)
  EVT_MENU(ID_MENUITEM_SETTINGS, KestruneFrame::OnSettings)
  EVT_MENU(ID_MENUITEM_RELEASE_NOTES, KestruneFrame::OnReleaseNotes)
  EVT_MENU(ID_MENUITEM_ABOUT, KestruneFrame::OnAbout)
  EVT_CLOSE(KestruneFrame::OnClose)
  EVT_CHAR_HOOK(KestruneFrame::OnCharHook)
wxEND_EVENT_TABLE()
// clang-format on

KestruneFrame::KestruneFrame(ksGuiMgr* guiManager, wxWindow* parent, wxWindowID)
    : manager(guiManager) {
  // The frame is made in two steps: the base is default-constructed, and the native window exists
  // only from here on. Whatever needs a parent window must come after this.
  Create(parent, wxID_ANY, tr("板＆スレッドリスト - Kestrune"), wxDefaultPosition, wxDefaultSize,
         wxDEFAULT_FRAME_STYLE, "wxID_ANY");
  SetIcons(programIcons());
  SetClientSize(wxSize(900, 673));
  buildControls();
  buildMenus();
  buildStatusBar();
  // The menu and status bars were taken from the client area; the layout is
  // made for the full one.
  SetClientSize(wxSize(900, 673));
  Layout();
  // The split in buildControls() was made before the splitter had its full size. Since then the
  // gravity has given the left side a tenth of each growth, 10 pixels of every 100, so the width
  // is set again once the layout is done.
  splitter->SetSashPosition(boardSideWidth);
  placeKeeper = std::make_unique<WindowPlaceKeeper>(*this);

  // Takes references to the trees, so buildControls() must have run. The tabs helper was made
  // there already, and only its callbacks are set here.
  trees = std::make_unique<ksBoardTrees>(*manager, *boardTree, *userBoardTree, *favouritesTree,
                                         *historyTree);
  trees->openBoard = [this](const BBS::BoardAddress& board) { openBoardLater(board); };
  trees->openThread = [this](const BBS::Marks::ThreadMark& thread) {
    // The queued call runs after this callback has returned, when the mark behind the reference
    // may be gone, for example because its tree was filled again. It therefore carries its own
    // copy.
    const BBS::Marks::ThreadMark copy = thread;
    CallAfter([this, copy] { openThreadMark(copy); });
  };
  trees->changed = [this] { updateStatusText(); };
  tabs->openThread = [this](const wxString& boardName, const BBS::ThreadAddress& thread,
                            const wxString& title) { OpenThread(boardName, thread, title, false); };
  tabs->changed = [this] { updateStatusText(); };
  updateStatusText();
  // These callbacks hold a plain this inside the manager, so the destructor has to take them out
  // again.
  manager->onJobProgress = [this](const wxString& what) { showJobProgress(what); };
  manager->onJobsStopped = [this] { statusBar->SetStatusText(tr("取得を中止しました")); };
  manager->onBoardMoved = [this](const wxString& notice) {
    // Kept as well as shown: updateStatusText() would otherwise replace the notice with the counts
    // at the next change. It stays until a new fetch reports progress.
    moveNotice = notice;
    statusBar->SetStatusText(notice);
  };
}

KestruneFrame::~KestruneFrame() {
  // The toolkit counts busy cursors. A window closed in the middle of a fetch has to end the one
  // it began, or the hourglass would stay for the rest of the program.
  if (busy) wxEndBusyCursor();
  // The manager can still report after this window is gone, and would then call into a destroyed
  // object.
  manager->onJobProgress = nullptr;
  manager->onJobsStopped = nullptr;
  manager->onBoardMoved = nullptr;
  // Cleared only if it still points here, so that another window registered in the meantime is
  // left alone.
  if (manager->mainWindow == this) manager->mainWindow = nullptr;
}

// Builds from the outside in, since each control needs its parent first: panel, splitter,
// notebooks, pages, trees. The toolkit's parents own and delete the controls; the members are
// plain pointers for later use.
void KestruneFrame::buildControls() {
  mainPanel = new wxPanel(this, ID_PANEL1, wxPoint(96, 320), wxSize(900, 664), wxTAB_TRAVERSAL,
                          "ID_PANEL1");
  // The board side and the thread lists share the window; the reader drags
  // the sash between them, and both grow with the window.
  splitter = new wxSplitterWindow(mainPanel, ID_SPLITTERWINDOW1, wxDefaultPosition, wxDefaultSize,
                                  wxSP_3D | wxSP_LIVE_UPDATE, "ID_SPLITTERWINDOW1");
  // With a minimum above zero the sash cannot be dragged to the edge, which would close one of the
  // two sides.
  splitter->SetMinimumPaneSize(120);
  // Both notebooks are children of the splitter, because it can only split between its own
  // children.
  channelNotebook = new wxNotebook(splitter, ID_NOTEBOOK1, wxPoint(margin, 48),
                                   wxSize(boardSideWidth, 576), 0, "ID_NOTEBOOK1");
  wxPanel* channelPage = addPage(channelNotebook, ID_PANEL2, "ID_PANEL2", "チャンネル一覧");
  siteNotebook = fill(channelPage, new wxNotebook(channelPage, ID_NOTEBOOK2, wxPoint(8, 8),
                                                  wxSize(232, 536), 0, "ID_NOTEBOOK2"));
  const wxSize siteTreeSize(208, 496);
  boardTree = addTree(addPage(siteNotebook, ID_PANEL5, "ID_PANEL5", "2ch"), ID_TREECTRL1,
                      "ID_TREECTRL1", siteTreeSize);
  addTree(addPage(siteNotebook, ID_PANEL6, "ID_PANEL6", "まちBBS"), ID_TREECTRL2, "ID_TREECTRL2",
          siteTreeSize);
  addTree(addPage(siteNotebook, ID_PANEL7, "ID_PANEL7", "外部板"), ID_TREECTRL3, "ID_TREECTRL3",
          siteTreeSize);
  userBoardTree = addTree(addPage(siteNotebook, ID_PANEL8, "ID_PANEL8", "ユーザー定義"),
                          ID_TREECTRL4, "ID_TREECTRL4", siteTreeSize);
  const wxSize channelTreeSize(232, 536);
  // Entries hang from a root that names nothing new.
  favouritesTree = addTree(addPage(channelNotebook, ID_PANEL3, "ID_PANEL3", "お気に入り"),
                           ID_TREECTRL5, "ID_TREECTRL5", channelTreeSize, wxTR_HIDE_ROOT);
  historyTree = addTree(addPage(channelNotebook, ID_PANEL4, "ID_PANEL4", "履歴"), ID_TREECTRL6,
                        "ID_TREECTRL6", channelTreeSize, wxTR_HIDE_ROOT);
  threadListNotebook =
      new wxNotebook(splitter, ID_NOTEBOOK3, wxPoint(272, 48), wxSize(616, 576), 0, "ID_NOTEBOOK3");
  // Made here because it needs the notebook. Its callbacks are still empty until the constructor
  // sets them, so nothing may open a tab in between.
  tabs = std::make_unique<ksBoardTabs>(*manager, *threadListNotebook);
  splitter->SplitVertically(channelNotebook, threadListNotebook, boardSideWidth);
  // Both sides grow with the window, the lists by far the most: they hold
  // the longer texts.
  splitter->SetSashGravity(0.1);

  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  // The proportion of 1 with wxEXPAND makes the splitter follow the panel in both directions.
  panelSizer->Add(splitter, 1, wxEXPAND | wxALL, margin);
  mainPanel->SetSizer(panelSizer);
}

void KestruneFrame::buildStatusBar() {
  statusBar = new wxStatusBar(this, ID_STATUSBAR1, wxST_SIZEGRIP, "ID_STATUSBAR1");
  // A negative width is a share of the free space, so the single field takes the whole bar.
  const int widths[] = {-1};
  const int styles[] = {wxSB_NORMAL};
  statusBar->SetFieldsCount(1, widths);
  statusBar->SetStatusStyles(1, styles);
  SetStatusBar(statusBar);
}
void KestruneFrame::buildMenus() {
  // The part of a label after the tab is its shortcut: "\tF1" makes F1 send the same command as a
  // click, which reaches OnAbout() through the event table. The frame owns the bar and its menus
  // once SetMenuBar() has been called.
  auto* menuBar = new wxMenuBar();
  auto* fileMenu = new wxMenu();
  fileMenu->Append(ID_MENUITEM_SHOW_THREAD_WINDOW, tr("スレッドウィンドウを表示..."));
  fileMenu->AppendSeparator();
  fileMenu->Append(ID_MENUITEM_IMPORT, tr("データのインポート"))->Enable(false);
  fileMenu->Append(ID_MENUITEM_EXPORT, tr("データのエクスポート"))->Enable(false);
  fileMenu->AppendSeparator();
  fileMenu->Append(ID_MENUITEM_QUIT, tr("終了\tAlt-F4"), _("Quit the application"));
  menuBar->Append(fileMenu, tr("ファイル(&F)"));

  auto* boardMenuBar = new wxMenu();
  boardMenuBar->Append(ID_MENUITEM_REFRESH_BOARDS, tr("板一覧を取得＆更新"));
  boardMenuBar->Append(ID_MENUITEM_STOP, tr("中止"));
  menuBar->Append(boardMenuBar, tr("板(&B)"));

  auto* threadListMenu = new wxMenu();
  threadListMenu->Append(ID_MENUITEM_REFRESH_THREADS, tr("スレッド一覧を更新する"));
  menuBar->Append(threadListMenu, tr("スレッド一覧(&T)"));

  auto* settingsMenu = new wxMenu();
  settingsMenu->Append(ID_MENUITEM_SETTINGS, tr("設定を行う..."));
  menuBar->Append(settingsMenu, tr("設定(&S)"));

  auto* helpMenu = new wxMenu();
  helpMenu->Append(ID_MENUITEM_RELEASE_NOTES, tr("リリースノートを見る..."));
  helpMenu->Append(ID_MENUITEM_ABOUT, tr("About...\tF1"), _("Show info about this application"));
  menuBar->Append(helpMenu, tr("ヘルプ(&F)"));
  SetMenuBar(menuBar);
}

// What the trees and tabs do, as the window's callers ask for it.

void KestruneFrame::LoadBoardTree(bool localOnly) { trees->loadBoardList(localOnly); }

// The reader's own boards are part of the preferences, so the tree that shows them is filled again
// when those change.
void KestruneFrame::settingsApplied() { trees->fillUserBoards(); }

wxMenu& KestruneFrame::prepareBoardMenu(const wxTreeItemId& item) {
  return trees->prepareBoardMenu(item);
}

ksMarkTrees& KestruneFrame::markTrees() { return trees->markTrees(); }

void KestruneFrame::ShowThreadList(const BBS::BoardAddress& board, bool localOnly) {
  tabs->showThreadList(board, localOnly);
}

ksBoardPage* KestruneFrame::boardPage(int page) const { return tabs->boardPage(page); }

void KestruneFrame::RefreshThreadList() { tabs->refreshFront(); }

void KestruneFrame::CloseBoardTab(int page) { tabs->closeTab(page); }

void KestruneFrame::CloseOtherBoardTabs(int page) { tabs->closeOtherTabs(page); }

// Lets open tabs follow a board to its new address.
void KestruneFrame::boardMoved(const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  tabs->rekeyBoard(from, to);
}

void KestruneFrame::threadRead(const BBS::ThreadAddress& thread,
                               const BBS::ThreadDetails& details) {
  tabs->markThreadRead(thread, details);
}

ksThreadRowMenu& KestruneFrame::prepareRowMenu(ksBoardPage& page, long row) {
  return tabs->prepareRowMenu(page, row);
}

wxMenu& KestruneFrame::prepareTabMenu(int page) { return tabs->prepareTabMenu(page); }

// The board is captured by value, since the caller's reference need not live until the queued call
// runs.
void KestruneFrame::openBoardLater(const BBS::BoardAddress& board) {
  // After the handler of the click or key: a job waits while it runs, and
  // no control's own handler must be below that wait.
  CallAfter([this, board] { ShowThreadList(board); });
}

void KestruneFrame::OpenThread(const wxString& boardName, const BBS::ThreadAddress& thread,
                               const wxString& title, bool localOnly) {
  manager->windows().openThread(boardName, thread, title, localOnly);
}

void KestruneFrame::openThreadMark(const BBS::Marks::ThreadMark& thread) {
  manager->boardNames().met(thread.thread.board(), thread.boardName);
  OpenThread(thread.boardName, thread.thread, thread.title, false);
}

void KestruneFrame::OnShowThreadWindow(wxCommandEvent&) {
  manager->OpenThreadWindow(this, wxNewId());
}

void KestruneFrame::OnReleaseNotes(wxCommandEvent&) { manager->OpenThreadWindow(this, wxNewId()); }

// Goes through the close event like the title bar's button, so that every way out ends in
// OnClose(). The false lets the handler refuse.
void KestruneFrame::OnQuit(wxCommandEvent&) { Close(false); }

void KestruneFrame::OnRefreshBoardList(wxCommandEvent&) { LoadBoardTree(false); }

void KestruneFrame::OnRefreshThreadList(wxCommandEvent&) { RefreshThreadList(); }

void KestruneFrame::OnSettings(wxCommandEvent&) { openSettings(); }

void KestruneFrame::openSettings() { manager->windows().openSettings(); }

// The dialog is modal: the call returns when the reader has closed it.
void KestruneFrame::OnAbout(wxCommandEvent&) {
  wxAboutDialogInfo info;
  info.SetName("Kestrune");
  info.SetVersion(Version::text);
  info.SetDescription(tr("Kestruneをダウソしてくれてありがとうです。。。\n"));
  info.SetCopyright("(C) 2026 The Kestrune developers");
  wxAboutBox(info, this);
}

// Sees a key before the focused control does. The tests run in order and the first match returns
// without Skip(), which uses the key up; so one press of Escape does one thing at most.
void KestruneFrame::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const int modifiers = event.GetModifiers();
  wxWindow* focus = FindFocus();
  if ((key == 'Q' || key == 'q') && modifiers == wxMOD_CONTROL) {
    Close(false);
    return;
  }
  if ((key == 'W' || key == 'w') && modifiers == wxMOD_CONTROL) {
    // The closing is put off, as the tab may hold the control whose key is being handled right
    // now.
    tabs->closeTabLater(tabs->frontPage(), false);
    return;
  }
  // F5 counts only while the focus is within a thread list. Anywhere else it falls through to
  // Skip() and the focused control gets it.
  if (key == WXK_F5 && modifiers == wxMOD_NONE && enclosing<ksThreadListCtrl>(focus) != nullptr) {
    // Put off for the same reason as in openBoardLater(): the refresh may wait for a job, and this
    // handler should not be below that wait.
    CallAfter([this] { RefreshThreadList(); });
    return;
  }
  // While the window waits for the service, Escape stops the fetches.
  if (key == WXK_ESCAPE && modifiers == wxMOD_NONE && manager->jobRunning()) {
    // Tested before the filter field, so Escape pressed there during a fetch stops the fetch and
    // leaves the typed text; a second press, once the jobs have ended, clears it.
    manager->stopJobs();
    return;
  }
  // The field is recognised by its window name, so renaming the control would quietly turn this
  // key off.
  if (key == WXK_ESCAPE && modifiers == wxMOD_NONE && focus != nullptr &&
      focus->GetName() == "ID_THREADFILTER") {
    // Clear() sends a text event just as typing does, so whatever listens to the field learns that
    // it is empty.
    if (auto* filter = dynamic_cast<wxTextCtrl*>(focus)) filter->Clear();
    return;
  }
  // Without this the key would end here, and typing, arrows and menu shortcuts would no longer
  // reach anything.
  event.Skip();
}

void KestruneFrame::OnStop(wxCommandEvent&) { manager->stopJobs(); }

// Nothing is vetoed or destroyed here. The event is handed on with the window, so the whole
// decision lies with quit().
void KestruneFrame::OnClose(wxCloseEvent& event) { manager->windows().quit(*this, event); }

// An empty text means that the fetching has ended; any other is the progress to show.
void KestruneFrame::showJobProgress(const wxString& what) {
  if (what.empty()) {
    updateStatusText();
  } else {
    // A new fetch: what was told of the last one is done with.
    moveNotice.clear();
    statusBar->SetStatusText(what);
  }
  // busy makes the begin and end calls come in pairs. For the reports "a", "b" and then an empty
  // one, the cursor begins at "a", is left alone at "b" and ends at the last; a begin for each
  // report would leave one open.
  if (!what.empty() && !busy) wxBeginBusyCursor();
  if (what.empty() && busy) wxEndBusyCursor();
  busy = !what.empty();
}

void KestruneFrame::updateStatusText() {
  // The callbacks can come before the window is complete, so the parts may not exist yet. While a
  // job runs, its progress text stays and a change in the trees or tabs does not replace it.
  if (statusBar == nullptr || !trees || manager->jobRunning()) return;
  // The order is the precedence: a notice of a moved board, then the front tab's counts, then the
  // trees' own text when no tab is open.
  if (!moveNotice.empty()) {
    statusBar->SetStatusText(moveNotice);
  } else if (const ksBoardPage* page = tabs->frontPage()) {
    // With 12 rows shown of 340 in all, the text starts with "12 / 340".
    const BBS::ThreadRows& rows = page->list().rows();
    statusBar->SetStatusText(
        wxString::Format(tr("%zu / %zu スレッド"), rows.shown(), rows.total()));
  } else {
    statusBar->SetStatusText(trees->statusText());
  }
}

