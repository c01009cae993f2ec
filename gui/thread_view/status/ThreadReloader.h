#pragma once
// Fetches a thread shown in a tab again into the same tab, when the reader
// asks for it or after a message was written to it, and says in the status
// line what came. The messages that arrived meanwhile are marked; the view
// keeps its place, or goes to the first new message when the reader's
// setting "新着ジャンプをしない" is off.

#include <functional>

class StatusLine;
class ksGuiMgr;
class ksMessageView;

class ThreadReloader {
 public:
  // closePopups is called before a fetch: the pages under the pop-ups may
  // change.
  ThreadReloader(ksGuiMgr& guiManager, StatusLine& statusLine, std::function<void()> popupCloser);

  // Fetches view's thread again; view is the tab in front, null when there
  // is none.
  void reload(ksMessageView* view);
  // A message was written to the thread view shows (null: no tab shows
  // it); the status line says so, with what the fetch brought.
  void written(ksMessageView* view);

 private:
  // Fetches the thread of view again into view; false when nothing came.
  bool fetchAgain(ksMessageView& view);

  ksGuiMgr& manager;
  StatusLine& status;
  std::function<void()> closePopups;
};
