#pragma once
// The thread view's tabs: one tab per board and, inside each board tab, one
// tab per thread, showing the thread's page in its view. A thread's tabs are
// found by its address and its board's; a page of no known thread (an empty
// address) by its tab's title and the board's name. Until the first thread
// is shown a placeholder board tab holds a placeholder thread tab, and a
// board tab whose thread tabs were all closed keeps its placeholder. The
// tabs come in either style (ThreadNotebooks) and remember when each view
// was last in front.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"
#include "bbs/coe/PageBlocks.h"
#include "gui/thread_view/tabs/ThreadNotebooks.h"

class ksMessageView;
class wxBookCtrlBase;
class wxPanel;
class wxWindow;

class ThreadTabs {
 public:
  using Style = ThreadNotebooks::Style;
  struct Hooks {
    // A view was made: the window binds its links and hovers.
    std::function<void(ksMessageView& view)> viewMade;
    // A view is going, or was emptied into its board's placeholder.
    std::function<void(ksMessageView& view)> viewGone;
    // The tabs are about to change under the pop-ups.
    std::function<void()> changing;
    // A remembered place named a message the view does not hold.
    std::function<void(int number)> messageMissing;
    // A tab opened without its page (see open) is in front: its page is
    // to be shown in view now.
    std::function<void(ksMessageView& view)> pageWanted;
  };

  // Builds the tab area in window, holding the placeholder tabs.
  ThreadTabs(wxWindow& owner, Hooks viewHooks);
  ~ThreadTabs();
  ThreadTabs(const ThreadTabs&) = delete;
  ThreadTabs& operator=(const ThreadTabs&) = delete;

  wxPanel& area() const { return books->area(); }
  ThreadNotebooks& notebooks() const { return *books; }
  Style style() const { return books->style(); }

  // Shows html in the thread's tab, titled threadTitle and in the tab of
  // boardName when either is made; a new board tab comes to the front, a
  // board already shown stays where it is. blocks, when given, are html
  // taken apart already, and the view takes them. Gives the view.
  ksMessageView* show(const wxString& boardName, const wxString& html, const wxString& threadTitle,
                      const BBS::ThreadAddress& thread,
                      std::vector<BBS::Coe::PageBlock>* blocks = nullptr);
  // Opens the thread's tab as show does, without its page and leaving the
  // tabs in front as they are: the page is asked for (Hooks::pageWanted)
  // once the tab is first in front, so that a tab behind costs nothing
  // until the reader looks at it.
  ksMessageView* open(const wxString& boardName, const wxString& threadTitle,
                      const BBS::ThreadAddress& thread);
  // The view of the tab of thread; null when none shows it.
  ksMessageView* viewOf(const BBS::ThreadAddress& thread) const;
  // The view of the thread tab in front of the board in front.
  ksMessageView* current() const;
  // Every thread tab's view, in the order the tabs were made.
  const std::vector<ksMessageView*>& views() const { return allViews; }

  // Closes the thread tab in front; the last one of a board becomes its
  // placeholder.
  void closeCurrentThread();
  void closeThread(std::size_t board, std::size_t thread);
  // Closes page of threads once the event in hand has been handled, if
  // both are still there then.
  void closeThreadLater(wxBookCtrlBase& threads, std::size_t page);
  // Closes board tab index with its thread tabs, unless it is the last one.
  void closeBoard(std::size_t index);
  void closeCurrentBoard();
  // The next (+1) or previous (-1) thread tab of the board in front comes
  // to the front, wrapping; the keyboard focus goes with it.
  void selectNext(int step);
  // Keeps the board and thread in front; the focus goes to the page.
  void useStyle(Style wanted);
  // The board at from lives at to now.
  void rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to);

  // page of notebook came to the front.
  void pageChanged(const wxBookCtrlBase& notebook, int page);
  // view's thread tab, or its board tab, comes to the front.
  void selectThreadOf(const ksMessageView& view);
  void selectBoardOf(const ksMessageView& view);
  // Scrolls view to the remembered message it waits for, once the events
  // waiting now have laid it out.
  void showRememberedMessage(ksMessageView* view);
  // The view in front gets its page, if it waits for one, and goes to its
  // remembered message.
  void showFrontView();

  struct ThreadTab {
    wxString title;
    ksMessageView* view;
  };
  struct BoardTab {
    wxString name;
    BBS::BoardAddress board;
    std::vector<ThreadTab> threads;
    int frontThread;
  };
  // The tabs in their order; frontBoard is the index of the one in front.
  std::vector<BoardTab> boardTabs() const;
  int frontBoard() const;

 private:
  ksMessageView* makeView(wxWindow& page, long id, const wxString& name);
  // The view of the thread's tab, made when there is none (see show).
  ksMessageView* tabFor(const wxString& boardName, const wxString& threadTitle,
                        const BBS::ThreadAddress& thread);
  // Asks for view's page once the event in hand has been handled, if view
  // is still in front then.
  void readLater(ksMessageView* view);
  // A thread page with its view, added to threads as the selected page.
  ksMessageView* addThreadTab(wxBookCtrlBase& threads, const wxString& title);
  ksMessageView* viewOfPage(const wxWindow* threadPage) const;
  // The view page of notebook shows: its own, or, for a board page, the
  // one in front of its thread tabs; null when there is none.
  ksMessageView* viewShownBy(const wxBookCtrlBase& notebook, int page) const;
  void forget(ksMessageView* view);
  // The view comes to the front now: it is stamped, and scrolled to a
  // remembered message it still waits for.
  void inFront(ksMessageView* view);

  // The window whose queue takes what waits for the event in hand.
  wxWindow& window;
  Hooks hooks;
  std::unique_ptr<ThreadNotebooks> books;
  std::vector<ksMessageView*> allViews;
  // The views opened without their page and not in front since.
  std::unordered_set<const ksMessageView*> waitingForPage;
  // The latest stamp given to a view in front; stamps only grow, so that
  // views put in front within one millisecond keep their order.
  std::int64_t lastViewStamp = 0;
};
