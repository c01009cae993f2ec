#pragma once
// The thread view's bars: the status bar, the toolbar with its tools and the
// menu bar's thread menu, each entry handed to the action given for it, and
// the tab-style tool's menu of the two styles. The shortcuts the menu shows
// are taken by the window's key handler before any control sees them.

#include <functional>

class wxFrame;
class wxStatusBar;

class ThreadViewBars {
 public:
  struct Actions {
    std::function<void()> reload;
    std::function<void()> write;
    std::function<void()> find;
    std::function<void(int step)> findNext;  // +1 next, -1 previous
    std::function<void(int step)> nextTab;   // +1 next, -1 previous
    std::function<void()> closeTab;
    std::function<void()> closeBoard;
    std::function<void()> closeWindow;
    std::function<void()> standardTabs;
    std::function<void()> draggableTabs;
  };

  // Builds the bars in frame; the close-board and tab-style tools are left
  // to the frame's own event table.
  ThreadViewBars(wxFrame& window, Actions barActions);
  ThreadViewBars(const ThreadViewBars&) = delete;
  ThreadViewBars& operator=(const ThreadViewBars&) = delete;

  wxStatusBar& statusBar() const { return *status; }
  // Pops up the menu of the tab-style tool; the chosen style is put in
  // force once the menu is gone.
  void popUpTabStyleMenu();

 private:
  void buildStatusBar();
  void buildToolBar();
  void buildMenuBar();

  wxFrame& frame;
  Actions actions;
  wxStatusBar* status = nullptr;
};
