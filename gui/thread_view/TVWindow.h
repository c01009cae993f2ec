#pragma once
// The thread view window: one tab per board and, inside each board tab, one
// tab per thread, showing the thread's page. Reply links scroll the page and
// show their messages in pop-ups; links to threads of the service open here;
// other links leave the window only when they are absolute web addresses,
// handed to the browser. The reader can find text in a thread, fetch it
// again, and close and switch thread tabs with keys from anywhere in the
// window. The tabs come in two styles, standard and draggable; the tab
// manager rebuilds the ones in force in the other style, moving the pages
// rather than reloading them. Closing the window only hides it.

#include <wx/frame.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "bbs/marks/ThreadMark.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/thread_view/ThreadPageMenu.h"

namespace Config {
struct Session;
}
class FindBar;
class WindowPlaceKeeper;
class ksHtmlView;
class ReplyPopups;
class wxAuiManager;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxBookCtrlBase;
class wxBookCtrlEvent;
class wxContextMenuEvent;
class wxHtmlLinkEvent;
class wxNotebook;
class wxPanel;
class wxStatusBar;

class TVWindow : public wxFrame {
 public:
  class TabMgr;

  // The position, size and identifier given are not used: the window has
  // its own size and takes any identifier.
  TVWindow(ksGuiMgr* manager, wxWindow* parent, wxWindowID id = wxID_ANY,
           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~TVWindow() override;

  // Shows a thread's page in its tab inside the tab of its board, making
  // either tab when there is none: a thread's tabs are found by its address
  // and its board's, a page of no known thread (an empty address) by its
  // title and the board's name. A new tab is titled with the names given.
  // A new board tab comes to the front; a thread of a board already shown
  // leaves the board tabs as they are. The first thread takes over the two
  // placeholder tabs, and a board tab whose thread tabs were all closed
  // takes it into its placeholder. The thread's tab remembers its address,
  // which reload and later reads need.
  void showThread(const wxString& boardName, const wxString& html, const wxString& threadTitle,
                  const BBS::ThreadAddress& thread = BBS::ThreadAddress());
  // The same for a thread the GUI manager fetched; the status bar tells
  // how many messages are new, or that the page is the stored copy and
  // when it was fetched.
  void showThread(const wxString& boardName, const ksGuiMgr::ThreadPage& thread);
  // Shows every page, pop-ups aside, in the reader's thread font in effect.
  void useReadersFont();

  // Fetches the thread of the tab in front again into the same tab. The
  // messages that arrived meanwhile are marked; the view keeps its place,
  // or goes to the first new message when the reader's setting
  // "新着ジャンプをしない" is off.
  void reloadThread();
  // A message was written to thread: its tab, if there is one, is fetched
  // again as a reload does, and the status bar says so.
  void threadWritten(const BBS::ThreadAddress& thread);
  // The board at from lives at to now: its tabs name it there.
  void rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to);
  // Opens the writing window of the thread in front; quote starts or ends
  // its message.
  void writeToThread(const wxString& quote = wxString());

  // Thread tabs: the one in front of the board in front is closed, or the
  // next or previous one (wrapping) comes to the front.
  void closeThreadTab();
  void selectNextThreadTab(int step);
  // The view of the thread tab in front, null when there is none.
  ksHtmlView* currentView() const;

  // Find in the thread in front.
  void showFindBar();
  void closeFindBar();
  void findNext(int step);

  // The two entries of the tab-style menu. Choosing the style in force
  // changes nothing; the board and thread in front stay in front.
  void useStandardTabs();
  void useDraggableTabs();

  // The context menu of a thread page, prepared for a right click at point
  // (in the view's client area); the right click pops it up.
  ThreadPageMenu& prepareContextMenu(ksHtmlView& view, const wxPoint& point);

  // Writes into session the window's place and, when tabs, its board and
  // thread tabs in order with the ones in front, each thread with the
  // message at the top of its view and when it was last in front. With a
  // limit, only that many threads are kept: the ones in front most
  // recently.
  void rememberIn(Config::Session& session, bool tabs, std::optional<std::size_t> limit);
  // Before the window is first shown: the remembered place.
  void restorePlace(const Config::Session& session);
  // Reopens the remembered tabs from the stored copies, without a
  // download, with the same tabs in front and each view at its remembered
  // message. A thread without a stored copy is left out.
  void restoreTabs(const Config::Session& session);

  // The reply pop-ups open now, for tests and benchmarks.
  const ReplyPopups& replyPopups() const { return *popups; }

  static const long ID_PANEL1;
  static const long ID_NOTEBOOK1;
  static const long ID_PANEL2;
  static const long ID_NOTEBOOK2;
  static const long ID_PANEL3;
  static const long ID_HTMLWINDOW1;
  static const long ID_STATUSBAR1;
  static const long ID_TOOLBAR1;
  static const long ID_CLOSE_BOARD_TOOL;
  static const long ID_TAB_STYLE_TOOL;
  static const long ID_RELOAD_TOOL;
  static const long ID_WRITE_TOOL;
  static const long ID_MENU_WRITE;
  static const long ID_MENU_RELOAD;
  static const long ID_MENU_FIND;
  static const long ID_MENU_FIND_NEXT;
  static const long ID_MENU_FIND_PREVIOUS;
  static const long ID_MENU_CLOSE_TAB;
  static const long ID_MENU_NEXT_TAB;
  static const long ID_MENU_PREVIOUS_TAB;
  static const long ID_MENU_CLOSE_BOARD;
  static const long ID_MENU_CLOSE_WINDOW;
  static const long ID_TAB_MENU_CLOSE;

 private:
  void buildTabArea();
  void buildBars();
  void buildMenus();

  // The title of the thread tab that holds view.
  static wxString titleOf(const ksHtmlView& view);
  // The thread a view shows as the favourites keep it; nothing when the view
  // shows no thread the GUI manager knows.
  std::optional<BBS::Marks::ThreadMark> threadMarkOf(const ksHtmlView& view) const;
  // Adds the thread of the page the menu was made for to the favourites, or
  // takes it from them.
  void toggleFavourite();
  // Fetches the thread of view again into view; false when nothing came.
  bool reloadView(ksHtmlView& view);
  // Opens the writing window of the thread view shows.
  void writeToThreadOf(ksHtmlView* view, const wxString& quote);

  // The index of the first page titled exactly title, from index 0 upwards;
  // wxNOT_FOUND when there is none.
  static int findPage(const wxBookCtrlBase& notebook, const wxString& title);
  wxBookCtrlBase* boardNotebookInForce() const;
  wxBookCtrlBase* threadNotebookInForce(size_t board) const;
  // Puts the list of draggable thread notebooks in the board tabs' order.
  void followBoardOrder();
  bool draggableTabsInForce() const;
  ksHtmlView* viewOfThreadPage(const wxWindow* threadPage) const;
  // The board index of a thread notebook in force, -1 when it is none.
  int boardOfThreadNotebook(const wxObject* notebook) const;

  // Shows a thread's page as showThread does and gives the view it went to.
  ksHtmlView* placeThread(const wxString& boardName, const wxString& html,
                          const wxString& threadTitle, const BBS::ThreadAddress& thread);
  // The thread view page of notebook shows: its own, or, for a board page,
  // the one in front of its thread tabs; null when there is none.
  ksHtmlView* viewShownBy(const wxBookCtrlBase& notebook, int page) const;
  // The view comes to the front now: it is stamped, and scrolled to a
  // remembered message it still waits for.
  void viewInFront(ksHtmlView* view);
  // Scrolls view to the remembered message it waits for, once the events
  // waiting now have laid it out.
  void showRememberedMessage(ksHtmlView* view);

  // A thread page with its view, added to threads as the selected page.
  ksHtmlView* addThreadTab(wxBookCtrlBase& threads, const wxString& title);
  ksHtmlView* addBoardTab(const wxString& boardName, const BBS::BoardAddress& board,
                          const wxString& threadTitle);
  ksHtmlView* makeView(wxWindow* page, long id, const wxString& name);
  void forgetView(ksHtmlView* view);
  // Closes board tab index with its thread tabs, unless it is the last one.
  void closeBoard(size_t index);
  // Closes thread tab thread of board tab board; the last one of a board
  // becomes its placeholder.
  void closeThreadTab(size_t board, size_t thread);
  void bindThreadNotebook(wxNotebook* notebook);
  // Closes page index of notebook once the event in hand has been handled.
  void closeThreadPageLater(wxBookCtrlBase* notebook, size_t index);
  // The menu of thread tab index of notebook: "このタブを閉じる".
  void popUpThreadTabMenu(wxWindow& over, wxBookCtrlBase* notebook, size_t index,
                          const wxPoint& point);
  void afterTabsRebuilt(int board, int thread);

  // What a click on target in view does.
  void followLink(ksHtmlView& view, const wxString& target);
  // Hands target to the browser when it is a web address; says so in the
  // status bar when it is not, or when the browser did not start.
  void openLink(const wxString& target);
  void openServiceThread(const wxString& target);
  void linkHovered(ksHtmlView& view, const wxString& target, const wxPoint& screenPoint);
  void prepareView(ksHtmlView& view);
  // The status bar's text, which a hovered link's target shows over.
  void setStatus(const wxString& text);
  void showThreadStatus(const BBS::ThreadDetails& details, bool reloaded);

  void findInView(ksHtmlView* view);
  void updateFindCount();

  void OnCloseBoardTool(wxCommandEvent& event);
  void OnTabStyleTool(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnLinkClicked(wxHtmlLinkEvent& event);
  void OnViewContextMenu(wxContextMenuEvent& event);
  void OnTabContextMenu(wxContextMenuEvent& event);
  void OnDraggablePageClose(wxAuiNotebookEvent& event);
  void OnDraggableTabMiddleUp(wxAuiNotebookEvent& event);
  void OnDraggableTabRightUp(wxAuiNotebookEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnCharHook(wxKeyEvent& event);

  ThreadPageMenu contextMenu;
  // The view whose menu was made last.
  wxWeakRef<ksHtmlView> contextMenuView;
  // The thread of the page whose menu was made last, as the favourites keep it.
  std::optional<BBS::Marks::ThreadMark> contextMenuThread;
  // The board notebook in force: the standard one or the draggable one; the
  // other is null.
  wxNotebook* boardNotebook = nullptr;
  wxAuiNotebook* draggableBoardNotebook = nullptr;
  wxPanel* tabAreaPanel = nullptr;
  wxStatusBar* statusBar = nullptr;
  FindBar* findBar = nullptr;
  // Attached to the frame for the window's whole life.
  std::unique_ptr<wxAuiManager> auiManager;
  // Every thread tab's view, in the order the tabs were made.
  std::vector<ksHtmlView*> htmlViews;
  // The thread notebook of each board tab, element i for board page i; only
  // the list of the style in force holds any.
  std::vector<wxNotebook*> threadNotebooks;
  std::vector<wxAuiNotebook*> draggableThreadNotebooks;
  ksGuiMgr* manager;
  std::unique_ptr<TabMgr> tabMgr;
  // Lays out the draggable board notebook in the tab area while draggable
  // tabs are in force.
  std::unique_ptr<wxAuiManager> tabAreaManager;
  std::unique_ptr<ReplyPopups> popups;
  wxString statusText;
  std::unique_ptr<WindowPlaceKeeper> placeKeeper;
  // The latest stamp given to a view in front; stamps only grow, so that
  // views put in front within one millisecond keep their order.
  std::int64_t lastViewStamp = 0;
  // The view the find marks stand in, and the match in front.
  ksHtmlView* findView = nullptr;
  std::size_t findMatch = 0;

  wxDECLARE_EVENT_TABLE();
};
