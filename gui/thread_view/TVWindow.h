#pragma once
// The thread view window: one tab per board and, inside each board tab, one
// tab per thread, showing the thread's page. A link leaves the window only
// when it is an absolute web address, handed to the browser. The tabs come in
// two styles, standard and draggable; the tab manager rebuilds the ones in
// force in the other style, moving the pages rather than reloading them.

#include <wx/frame.h>

#include <memory>
#include <vector>

#include "gui/thread_view/ThreadPageMenu.h"

class ksGuiMgr;
class ksHtmlView;
class wxAuiManager;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxBookCtrlBase;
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

  // Shows a thread's page in the tab of its title inside the tab of its
  // board, making either tab when there is none. A new board tab comes to
  // the front; a thread of a board already shown leaves the board tabs as
  // they are. The first thread takes over the two placeholder tabs.
  void showThread(const wxString& boardName, const wxString& html, const wxString& threadTitle);

  // The two entries of the tab-style menu. Choosing the style in force
  // changes nothing.
  void useStandardTabs();
  void useDraggableTabs();

  // The context menu of a thread page, prepared for a right click at point
  // (in the view's client area); the right click pops it up.
  ThreadPageMenu& prepareContextMenu(ksHtmlView& view, const wxPoint& point);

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

 private:
  struct PageSearch {
    bool found = false;
    size_t index = 0;
  };

  void buildTabArea();
  void buildBars();

  // The first page titled exactly title, from index 0 upwards.
  static PageSearch findPage(const wxBookCtrlBase& notebook, const wxString& title);
  wxBookCtrlBase* boardNotebookInForce() const;
  wxBookCtrlBase* threadNotebookInForce(size_t board) const;
  // Puts the list of draggable thread notebooks in the board tabs' order.
  void followBoardOrder();
  bool draggableTabsInForce() const;
  ksHtmlView* viewOfThreadPage(const wxWindow* threadPage) const;

  // A thread page with its view, added to threads as the selected page.
  ksHtmlView* addThreadTab(wxBookCtrlBase& threads, const wxString& title);
  void addBoardTab(const wxString& boardName, const wxString& threadTitle, const wxString& html);
  // Closes board tab index with its thread tabs, unless it is the last one.
  void closeBoard(size_t index);
  // Hands target to the browser when it is a web address; says so in the
  // status bar when it is not.
  void openLink(const wxString& target);

  void OnCloseBoardTool(wxCommandEvent& event);
  void OnTabStyleTool(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnLinkClicked(wxHtmlLinkEvent& event);
  void OnViewContextMenu(wxContextMenuEvent& event);
  void OnDraggablePageClose(wxAuiNotebookEvent& event);

  ThreadPageMenu contextMenu;
  // The board notebook in force: the standard one or the draggable one; the
  // other is null.
  wxNotebook* boardNotebook = nullptr;
  wxAuiNotebook* draggableBoardNotebook = nullptr;
  wxPanel* tabAreaPanel = nullptr;
  wxStatusBar* statusBar = nullptr;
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

  wxDECLARE_EVENT_TABLE();
};
