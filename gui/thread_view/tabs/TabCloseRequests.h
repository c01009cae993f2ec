#pragma once
// The reader's ways of closing a tab with the pointer: a middle click on a
// thread tab, "このタブを閉じる" in a thread tab's own menu, and the
// draggable notebooks' close buttons, which close a board as the tool does
// and a thread tab as the menu does. The notebooks' own closing is vetoed,
// so that no page goes behind the tabs' back; every close waits until the
// event that asked for it has been handled.

#include <cstddef>

class ThreadTabs;
class wxAuiNotebookEvent;
class wxBookCtrlBase;
class wxContextMenuEvent;
class wxPoint;
class wxWindow;

class TabCloseRequests {
 public:
  // Binds the draggable notebooks' events that reach window.
  TabCloseRequests(wxWindow& owner, ThreadTabs& threadTabs);
  // Unbinds them: the window's children outlive this.
  ~TabCloseRequests();
  TabCloseRequests(const TabCloseRequests&) = delete;
  TabCloseRequests& operator=(const TabCloseRequests&) = delete;

  // Pops up the menu of the standard thread tab under the pointer (or in
  // front, from the keyboard); false when event came from no thread
  // notebook.
  bool tabContextMenu(wxContextMenuEvent& event);

 private:
  // The menu of thread tab index of notebook, over the window over.
  void popUpTabMenu(wxWindow& over, wxBookCtrlBase& notebook, std::size_t index,
                    const wxPoint& point);
  bool isDraggableBoards(const wxBookCtrlBase* notebook) const;

  void OnDraggablePageClose(wxAuiNotebookEvent& event);
  void OnDraggableTabMiddleUp(wxAuiNotebookEvent& event);
  void OnDraggableTabRightUp(wxAuiNotebookEvent& event);

  wxWindow& window;
  ThreadTabs& tabs;
};
