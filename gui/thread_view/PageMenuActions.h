#pragma once
// What the entries of a thread page's menu act on: the page and the thread
// the menu was made for. The menu opens links through the link routing,
// keeps the thread among the favourites or drops it from them (the status
// line says which), and hands writing on to the window.

#include <wx/menu.h>
#include <wx/weakref.h>

#include <functional>
#include <optional>

#include "bbs/marks/ThreadMark.h"
#include "gui/thread_view/ThreadPageMenu.h"

class LinkRouter;
class StatusLine;
class ksGuiMgr;
class ksMessageView;

class PageMenuActions {
 public:
  // write opens the writing window of the thread a view shows.
  using Write = std::function<void(ksMessageView* view, const wxString& quote)>;
  PageMenuActions(ksGuiMgr& guiManager, LinkRouter& links, StatusLine& statusLine, Write write);

  // The menu, prepared for a right click at point in view's client area.
  ThreadPageMenu& prepare(ksMessageView& page, const wxPoint& point);

 private:
  // The thread a view shows as the favourites keep it; nothing when the view
  // shows no thread the GUI manager knows.
  std::optional<BBS::Marks::ThreadMark> threadMarkOf(const ksMessageView& page) const;
  void toggleFavourite();

  ksGuiMgr& manager;
  StatusLine& status;
  ThreadPageMenu menu;
  // The view whose menu was made last.
  wxWeakRef<ksMessageView> view;
  // The thread of the page whose menu was made last, as the favourites keep it.
  std::optional<BBS::Marks::ThreadMark> thread;
};
