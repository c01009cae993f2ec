#pragma once
// The main window: the service's boards as trees on the left, one tab per
// board with its thread list on the right, a sash between them. A click,
// Enter or a double click on a board fetches its thread list into the
// board's tab; the same on a thread fetches the thread and hands it to the
// thread view window. All board work goes through the GUI manager.

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/treebase.h>

#include <memory>

#include "bbs/marks/ThreadMark.h"
#include "gui/main_window/thread_list/ksBoardPage.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksWindowListener.h"

namespace Config {
struct Session;
}
class WindowPlaceKeeper;
class ksBoardTabs;
class ksBoardTrees;
class ksMarkTrees;
class ksThreadRowMenu;
class wxNotebook;
class wxPanel;
class wxSplitterWindow;
class wxStatusBar;
class wxTreeCtrl;

class KestruneFrame : public wxFrame, public ksWindowListener {
 public:
  KestruneFrame(ksGuiMgr* manager, wxWindow* parent, wxWindowID id = wxID_ANY);
  ~KestruneFrame() override;

  // Fills the board tree from the GUI manager's board list (the stored one
  // when localOnly).
  void LoadBoardTree(bool localOnly);
  // Opens the settings window, or brings the open one forward.
  void openSettings();
  // Downloads one board's thread list (takes the stored one when
  // localOnly) and shows it in the board's tab, made for it unless it has
  // one.
  void ShowThreadList(const BBS::BoardAddress& board, bool localOnly = false);
  // Fetches one thread and shows it in the thread view window.
  void OpenThread(const wxString& boardName, const BBS::ThreadAddress& thread,
                  const wxString& title, bool localOnly);

  // A thread read shows in its rows without a new fetch; settings put in
  // effect refill the "ユーザー定義" tree; a board's tab follows its move.
  void threadRead(const BBS::ThreadAddress& thread, const BBS::ThreadDetails& details) override;
  void settingsApplied() override;
  void boardMoved(const BBS::BoardAddress& from, const BBS::BoardAddress& to) override;

  // The board tab at page, or null (the placeholder).
  ksBoardPage* boardPage(int page) const;
  // Fetches the list of the selected board tab again.
  void RefreshThreadList();
  // Closes a board tab; the last one leaves the placeholder tab.
  void CloseBoardTab(int page);
  void CloseOtherBoardTabs(int page);

  // The context menus, ready to pop up, as a right click prepares them.
  ksThreadRowMenu& prepareRowMenu(ksBoardPage& page, long row);
  wxMenu& prepareTabMenu(int page);
  wxMenu& prepareBoardMenu(const wxTreeItemId& item);
  ksMarkTrees& markTrees();

  // Writes into session the window's place, its sash and the board tree's
  // open categories, and, when rememberTabs, its board tabs with the one in front.
  void rememberIn(Config::Session& session, bool rememberTabs) const;
  // Before the window is first shown: the remembered place.
  void restorePlace(const Config::Session& session);
  // Once it is shown: the sash, the open categories and, when restoreTabs, the
  // board tabs, each from its stored list; a board without one is left out.
  void restoreView(const Config::Session& session, bool restoreTabs);

  // The context menus' entries, as the board tabs and trees name them.
  static const long& ID_TAB_CLOSE;
  static const long& ID_TAB_CLOSE_OTHERS;
  static const long& ID_BOARD_FAVOURITE;

 private:
  void buildControls();
  void buildMenus();
  void buildStatusBar();
  void openBoardLater(const BBS::BoardAddress& board);
  void openThreadMark(const BBS::Marks::ThreadMark& thread);
  void updateStatusText();

  void OnCharHook(wxKeyEvent& event);
  void OnShowThreadWindow(wxCommandEvent& event);
  void OnQuit(wxCommandEvent& event);
  void OnRefreshBoardList(wxCommandEvent& event);
  void OnRefreshThreadList(wxCommandEvent& event);
  void OnSettings(wxCommandEvent& event);
  void OnReleaseNotes(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  // "中止": stops every fetch that runs.
  void OnStop(wxCommandEvent& event);
  // The status text and busy pointer of a running job ("" when none runs).
  void showJobProgress(const wxString& what);

  ksGuiMgr* manager;

  wxPanel* mainPanel = nullptr;
  wxSplitterWindow* splitter = nullptr;
  wxNotebook* channelNotebook = nullptr;
  wxNotebook* siteNotebook = nullptr;
  wxTreeCtrl* boardTree = nullptr;
  wxTreeCtrl* userBoardTree = nullptr;
  wxTreeCtrl* favouritesTree = nullptr;
  wxTreeCtrl* historyTree = nullptr;
  wxNotebook* threadListNotebook = nullptr;
  wxStatusBar* statusBar = nullptr;
  std::unique_ptr<ksBoardTrees> trees;
  std::unique_ptr<ksBoardTabs> tabs;
  std::unique_ptr<WindowPlaceKeeper> placeKeeper;
  // Whether this window holds the busy pointer for a running job.
  bool busy = false;
  // A board's move found by the last fetch, told until the next one.
  wxString moveNotice;

  wxDECLARE_EVENT_TABLE();
};
