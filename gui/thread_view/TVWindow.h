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
//
// The window takes the keys and hands each action to the part that does
// it: its bars and menus (ThreadViewBars), the tabs (tabs/), link routing
// (links/), find (find/), reload and the status line (status/), the
// remembered tabs (tabs/RememberedTabs) and the page menu's entries
// (PageMenuActions).

#include <wx/frame.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/manager/ksGuiMgr.h"
#include "gui/thread_view/ThreadPageMenu.h"

namespace Config {
struct Session;
}
class FindInThread;
class LinkRouter;
class PageMenuActions;
class RememberedTabs;
class ReplyPopups;
class StatusLine;
class TabCloseRequests;
class ThreadReloader;
class ThreadTabs;
class ThreadViewBars;
class WindowPlaceKeeper;
class ksMessageView;
class wxAuiManager;
class wxAuiNotebook;
class wxBookCtrlEvent;
class wxContextMenuEvent;
class wxHtmlLinkEvent;
class wxNotebook;
class wxPanel;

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
  ksMessageView* currentView() const;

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
  ThreadPageMenu& prepareContextMenu(ksMessageView& view, const wxPoint& point);

  // Writes into session the window's place and, withTabs, its board and
  // thread tabs in order with the ones in front, each thread with the
  // message at the top of its view and when it was last in front. With a
  // limit, only that many threads are kept: the ones in front most
  // recently.
  void rememberIn(Config::Session& session, bool withTabs, std::optional<std::size_t> limit);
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
  void buildParts();

  // Binds a view's links and hovers, a thread tab's or a pop-up's.
  void prepareView(ksMessageView& view);
  // Opens the writing window of the thread view shows.
  void writeToThreadOf(ksMessageView* view, const wxString& quote);

  void OnCloseBoardTool(wxCommandEvent& event);
  void OnTabStyleTool(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnLinkClicked(wxHtmlLinkEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnCharHook(wxKeyEvent& event);

  // Attached to the frame for the window's whole life.
  std::unique_ptr<wxAuiManager> auiManager;
  ksGuiMgr* manager;
  std::unique_ptr<ReplyPopups> popups;
  std::unique_ptr<WindowPlaceKeeper> placeKeeper;
  std::unique_ptr<ThreadTabs> threadTabs;
  std::unique_ptr<TabCloseRequests> tabCloseRequests;
  std::unique_ptr<RememberedTabs> rememberedTabs;
  std::unique_ptr<FindInThread> findInThread;
  std::unique_ptr<StatusLine> statusLine;
  std::unique_ptr<LinkRouter> linkRouter;
  std::unique_ptr<ThreadReloader> reloader;
  std::unique_ptr<PageMenuActions> pageMenu;
  std::unique_ptr<ThreadViewBars> bars;

  wxDECLARE_EVENT_TABLE();
};
