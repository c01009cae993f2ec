#pragma once
// Looks into a thread view window the way a user sees it: the notebooks in
// force, their tabs, the views and their pages. For the GUI tests.

#include <wx/bookctrl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/manager/ksGuiMgr.h"
#include "support/ThreadPageText.h"

class ksHtmlView;
class ksMessageView;
class TVWindow;
class wxWindow;

namespace ThreadViewProbe {

// A shown thread view window with a GUI manager of its own, destroyed (and
// the deletion done) at the end.
class ShownThreadView {
 public:
  ShownThreadView();
  ~ShownThreadView();
  ShownThreadView(const ShownThreadView&) = delete;
  ShownThreadView& operator=(const ShownThreadView&) = delete;

  ksGuiMgr manager;
  TVWindow* window;
};

std::string utf8(const wxString& text);

// Handles the events waiting now, idle time included, so that deferred work
// and deletions are done.
void processEvents();

// The window and everything below it, hidden windows included.
size_t descendantCount(const wxWindow& window);

// The board notebook in force: the notebook in the tab-area panel.
wxBookCtrlBase* boardNotebook(TVWindow& window);
// The thread notebook in board page index of the board notebook in force.
wxBookCtrlBase* threadNotebook(TVWindow& window, size_t board);
// The view of thread page thread of board page board.
ksMessageView* threadView(TVWindow& window, size_t board, size_t thread);
// The markup a view holds: every block of the page it was given (the
// page's head and body tags left out).
std::string pageSource(ksMessageView& view);
// The same for a page as a view shows it.
std::string pageSource(const wxString& page);
// The page source an HTML view holds.
std::string pageSource(ksHtmlView& view);

// Every board tab's title with its thread tabs' titles, in order.
using TabTitles = std::vector<std::pair<std::string, std::vector<std::string>>>;
TabTitles tabTitles(TVWindow& window);

// Every thread view of the window in board and thread tab order.
std::vector<ksMessageView*> viewsInTabOrder(TVWindow& window);

// A point of the view's client area over the link to href, or
// wxDefaultPosition when the page shows no such link.
wxPoint linkPoint(ksMessageView& view, const wxString& href);
wxPoint linkPoint(ksHtmlView& view, const wxString& href);

// A left click at point of the view's client area, as the mouse sends it.
void leftClick(wxWindow& view, const wxPoint& point);

// A small translated-looking thread page (support/ThreadPageText.h).
using ::threadPage;

}  // namespace ThreadViewProbe
