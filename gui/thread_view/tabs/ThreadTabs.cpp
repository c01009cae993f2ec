/*
 * Keeps track of every thread view and decides which tab a thread goes into. tabFor finds or makes
 * the tab; show fills it at once, while open leaves it blank and puts the view in waitingForPage
 * until it comes to the front. Page changes arrive at pageChanged, which stamps the view and
 * either queues the read or scrolls to a remembered message. Views belong to their parent windows,
 * and allViews only points to them, so each one must be forgotten before its page is deleted. Work
 * that may run events or destroy windows is deferred with CallAfter and checks its targets again.
 */
#include "gui/thread_view/tabs/ThreadTabs.h"

#include <wx/bookctrl.h>
#include <wx/panel.h>
#include <wx/time.h>
#include <wx/weakref.h>

#include <algorithm>

#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/ksBoardTabPage.h"
#include "gui/thread_view/page/PageFill.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

wxString placeholderTitle() { return ThreadNotebooks::placeholderTitle(); }

// The index of the first page titled exactly title, from index 0 upwards;
// wxNOT_FOUND when there is none.
int findPage(const wxBookCtrlBase& notebook, const wxString& title) {
  for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
    if (notebook.GetPageText(i) == title) return static_cast<int>(i);
  }
  return wxNOT_FOUND;
}

}  // namespace

ThreadTabs::ThreadTabs(wxWindow& owner, Hooks viewHooks)
    : window(owner), hooks(std::move(viewHooks)) {
  // The first view is made inside this call, before books is assigned. hooks must be set by then,
  // as makeView calls viewMade.
  books = std::make_unique<ThreadNotebooks>(
      window,
      [this](wxWindow& page) { return makeView(page, TVWindow::ID_HTMLWINDOW1, "ID_HTMLWINDOW1"); },
      [this](wxBookCtrlBase& threads, std::size_t page) { closeThreadLater(threads, page); });
}

ThreadTabs::~ThreadTabs() {
  // The notebooks' layout is detached first; from here on current() answers null.
  books.reset();
  allViews.clear();
}

ksMessageView* ThreadTabs::makeView(wxWindow& page, long id, const wxString& name) {
  // The page owns the view as its child window; allViews must drop the pointer before the page is
  // destroyed.
  auto* view =
      new ksMessageView(&page, id, wxDefaultPosition, wxSize(864, 568), 0, name);
  hooks.viewMade(*view);
  allViews.push_back(view);
  return view;
}

ksMessageView* ThreadTabs::addThreadTab(wxBookCtrlBase& threads, const wxString& title) {
  auto* page =
      new wxPanel(&threads, wxNewId(), wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
  ksMessageView* view = makeView(*page, wxNewId(), "htmlWindow");
  fillPage(page, view);
  // Selected apart from adding: a draggable notebook that adds a page as
  // selected tells its parents it took the focus, and a draggable board
  // notebook then brings that board to the front.
  threads.AddPage(page, title, false);
  threads.SetSelection(threads.GetPageCount() - 1);
  return view;
}

// Tries in order the unused first board, a new board, then the board found; within that board a
// tab already showing the thread, the board's placeholder, and last a new tab. A known thread with
// the same title as another gets its own tab, while one without an address reuses the first tab of
// that title. A tab found again keeps its title.
ksMessageView* ThreadTabs::tabFor(const wxString& boardName, const wxString& threadTitle,
                                  const BBS::ThreadAddress& thread) {
  ksMessageView* view = nullptr;
  wxBookCtrlBase& boards = books->boards();
  // Titles repeat: a thread the program knows is found by its address alone.
  const bool known = !thread.empty();
  const int board =
      known ? ksBoardTabPage::findBoard(boards, thread.board()) : findPage(boards, boardName);
  // Page 0 exists at all times, because closeBoard refuses to remove the last board.
  if (boards.GetPageText(0) == placeholderTitle()) {
    boards.SetPageText(0, boardName);
    if (auto* page = dynamic_cast<ksBoardTabPage*>(boards.GetPage(0))) {
      page->board = thread.board();
    }
    wxBookCtrlBase& threads = books->threadsOf(0);
    threads.SetPageText(0, threadTitle);
    view = viewOfPage(threads.GetPage(0));
  } else if (board == wxNOT_FOUND) {
    books->addBoard(boardName, thread.board(),
                    [&](wxBookCtrlBase& threads) { view = addThreadTab(threads, threadTitle); });
  } else {
    // The board tab stays where it is: the reader may be busy in another one.
    wxBookCtrlBase& threads = books->threadsOf(static_cast<size_t>(board));
    const int shown =
        known ? ksBoardTabPage::findThread(threads, thread) : findPage(threads, threadTitle);
    if (shown != wxNOT_FOUND) {
      threads.SetSelection(static_cast<size_t>(shown));
      view = viewOfPage(threads.GetPage(static_cast<size_t>(shown)));
    } else if (threads.GetPageCount() == 1 && threads.GetPageText(0) == placeholderTitle()) {
      // Every thread tab of the board was closed; its placeholder takes the thread.
      threads.SetPageText(0, threadTitle);
      view = viewOfPage(threads.GetPage(0));
    } else {
      view = addThreadTab(threads, threadTitle);
    }
  }
  return view;
}

ksMessageView* ThreadTabs::show(const wxString& boardName, const wxString& html,
                                const wxString& threadTitle, const BBS::ThreadAddress& thread,
                                std::vector<BBS::Coe::PageBlock>* blocks) {
  hooks.changing();
  ksMessageView* view = tabFor(boardName, threadTitle, thread);
  if (view == nullptr) return nullptr;
  // The page is supplied now; left on the list, the view would later be overwritten by the stored
  // copy.
  waitingForPage.erase(view);
  view->thread = thread;
  // Drops a message remembered for the former page, so that inFront does not scroll to it.
  view->messageToShow = 0;
  if (blocks != nullptr && !blocks->empty()) {
    view->showBlocks(std::move(*blocks));
    blocks->clear();
  } else {
    view->showPage(html);
  }
  inFront(view);
  return view;
}

ksMessageView* ThreadTabs::open(const wxString& boardName, const wxString& threadTitle,
                                const BBS::ThreadAddress& thread) {
  hooks.changing();
  ksMessageView* view = tabFor(boardName, threadTitle, thread);
  if (view == nullptr) return nullptr;
  // A tab that already shows the thread keeps its page. For a new one, tabFor selected the tab
  // before the view was listed as waiting, so that selection queued no read; the next time it
  // comes to the front, or showFrontView, does.
  if (view->thread != thread) {
    view->thread = thread;
    view->showPage(wxEmptyString);
    waitingForPage.insert(view);
  }
  return view;
}

ksMessageView* ThreadTabs::viewOf(const BBS::ThreadAddress& thread) const {
  // Placeholder views have an empty address and would otherwise match an empty thread.
  if (thread.threadKey().empty()) return nullptr;
  for (ksMessageView* view : allViews) {
    if (view->thread == thread) return view;
  }
  return nullptr;
}

ksMessageView* ThreadTabs::viewOfPage(const wxWindow* threadPage) const {
  for (ksMessageView* view : allViews) {
    // A view's direct parent is its thread page, which is all that links the two.
    if (view->GetParent() == threadPage) return view;
  }
  return nullptr;
}

ksMessageView* ThreadTabs::current() const {
  // Asked for while the tabs are being built, too.
  if (!books) return nullptr;
  const wxBookCtrlBase& boards = books->boards();
  const int board = boards.GetSelection();
  if (board == wxNOT_FOUND) return nullptr;
  const wxBookCtrlBase* threads =
      ThreadNotebooks::threadsIn(*boards.GetPage(static_cast<size_t>(board)));
  if (threads == nullptr) return nullptr;
  const int thread = threads->GetSelection();
  return thread == wxNOT_FOUND ? nullptr
                               : viewOfPage(threads->GetPage(static_cast<size_t>(thread)));
}

ksMessageView* ThreadTabs::viewShownBy(const wxBookCtrlBase& notebook, int page) const {
  if (page < 0 || static_cast<size_t>(page) >= notebook.GetPageCount()) return nullptr;
  const wxWindow* shown = notebook.GetPage(static_cast<size_t>(page));
  // The notebook may be of either kind. A thread page holds a view directly; for a board page the
  // answer is the view of the thread selected inside it.
  if (ksMessageView* view = viewOfPage(shown)) return view;
  const wxBookCtrlBase* threads = ThreadNotebooks::threadsIn(*shown);
  if (threads == nullptr || threads->GetSelection() == wxNOT_FOUND) return nullptr;
  return viewOfPage(threads->GetPage(static_cast<size_t>(threads->GetSelection())));
}

// The view must still be alive, as viewGone receives it. It leaves the lists first, so a lookup
// from within the hook no longer finds it.
void ThreadTabs::forget(ksMessageView* view) {
  waitingForPage.erase(view);
  allViews.erase(std::remove(allViews.begin(), allViews.end(), view), allViews.end());
  hooks.viewGone(*view);
}

void ThreadTabs::closeCurrentThread() {
  const int board = books->boards().GetSelection();
  if (board == wxNOT_FOUND) return;
  const int thread = books->threadsOf(static_cast<size_t>(board)).GetSelection();
  if (thread != wxNOT_FOUND) closeThread(static_cast<size_t>(board), static_cast<size_t>(thread));
}

void ThreadTabs::closeThread(std::size_t board, std::size_t thread) {
  if (board >= books->boardCount()) return;
  wxBookCtrlBase& threads = books->threadsOf(board);
  if (thread >= threads.GetPageCount()) return;
  ksMessageView* view = viewOfPage(threads.GetPage(thread));
  if (threads.GetPageCount() == 1) {
    // A board tab keeps one thread tab: its placeholder, empty.
    threads.SetPageText(0, placeholderTitle());
    if (view != nullptr) {
      // The window stays and is reused, yet its thread is gone for everyone else. The hook runs
      // before the address is cleared and can still read which thread it was.
      hooks.viewGone(*view);
      waitingForPage.erase(view);
      view->thread = BBS::ThreadAddress();
      view->showPage(wxEmptyString);
    }
    return;
  }
  // Before DeletePage, which destroys the view along with the page.
  if (view != nullptr) forget(view);
  threads.DeletePage(thread);
}

void ThreadTabs::closeThreadLater(wxBookCtrlBase& threads, std::size_t page) {
  // Found again by its page when the close comes: the handler that asked
  // for it returns first, and the tabs may change meanwhile.
  const wxWeakRef<wxBookCtrlBase> notebook(&threads);
  const wxWeakRef<wxWindow> threadPage(threads.GetPage(page));
  window.CallAfter([this, notebook, threadPage] {
    // A notebook replaced by a style switch leaves the reference null and the request lapses.
    // Otherwise both indices are looked up afresh: if tab 3 was meant and tab 1 has closed since,
    // FindPage gives 2.
    if (!notebook || !threadPage) return;
    const int board = books->boardOf(notebook.get());
    const int thread = notebook->FindPage(threadPage.get());
    if (board == wxNOT_FOUND || thread == wxNOT_FOUND) return;
    closeThread(static_cast<size_t>(board), static_cast<size_t>(thread));
  });
}

void ThreadTabs::closeBoard(std::size_t index) {
  wxBookCtrlBase& boards = books->boards();
  // The last board stays, since tabFor relies on there being a first page.
  if (boards.GetPageCount() <= 1 || index >= boards.GetPageCount()) return;
  const wxWindow* boardPage = boards.GetPage(index);
  // Collected first because forget erases from allViews, which would invalidate a loop running
  // over it.
  std::vector<ksMessageView*> closing;
  for (ksMessageView* view : allViews) {
    if (boardPage->IsDescendant(view)) closing.push_back(view);
  }
  for (ksMessageView* view : closing) forget(view);
  books->deleteBoard(index);
}

void ThreadTabs::closeCurrentBoard() {
  const int selected = books->boards().GetSelection();
  if (selected != wxNOT_FOUND) closeBoard(static_cast<size_t>(selected));
}

void ThreadTabs::selectNext(int step) {
  const int board = books->boards().GetSelection();
  if (board == wxNOT_FOUND) return;
  wxBookCtrlBase& threads = books->threadsOf(static_cast<size_t>(board));
  const int count = static_cast<int>(threads.GetPageCount());
  if (count < 2) return;
  const int selected = std::max(threads.GetSelection(), 0);
  // The step is reduced first and count added, so the sum is never negative. With 4 tabs, tab 0
  // selected and step -5: -5 % 4 is -1, and (0 - 1 + 4) % 4 selects tab 3.
  threads.SetSelection(static_cast<size_t>((selected + step % count + count) % count));
  // The keys keep working from the page now in front.
  if (ksMessageView* view = current()) view->SetFocus();
}

void ThreadTabs::useStyle(Style wanted) {
  if (wanted == books->style()) return;
  hooks.changing();
  books->useStyle(wanted);
  // The keyboard focus was in a notebook that is gone; it goes to the page
  // in front, so that no key reaches a window that is no more.
  if (ksMessageView* view = current()) view->SetFocus();
}

// Board pages and views each hold the address, and tabFor compares both. Changing only one would
// make a known thread open in a second tab.
void ThreadTabs::rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  const wxBookCtrlBase& boards = books->boards();
  for (size_t i = 0; i < boards.GetPageCount(); ++i) {
    auto* page = dynamic_cast<ksBoardTabPage*>(boards.GetPage(i));
    if (page != nullptr && page->board == from) page->board = to;
  }
  for (ksMessageView* view : allViews) {
    if (view->thread.board() == from) view->thread = view->thread.onBoard(to);
  }
}

void ThreadTabs::pageChanged(const wxBookCtrlBase& notebook, int page) {
  inFront(viewShownBy(notebook, page));
}

void ThreadTabs::inFront(ksMessageView* view) {
  if (view == nullptr) return;
  // Stamps strictly increase, even within one millisecond or when the clock is set back: after
  // 5000, a clock reading of 4990 gives 5001. RememberedTabs ranks the threads by them when their
  // number is limited.
  lastViewStamp = std::max<std::int64_t>(wxGetUTCTimeMillis().GetValue(), lastViewStamp + 1);
  view->lastViewed = lastViewStamp;
  if (waitingForPage.count(view) != 0) {
    readLater(view);
  } else {
    showRememberedMessage(view);
  }
}

void ThreadTabs::readLater(ksMessageView* view) {
  // Reading lets events run, which the handler in hand must not see.
  const wxWeakRef<ksMessageView> target(view);
  window.CallAfter([this, target] {
    // A tab put in front and left again at once (while the tabs are
    // restored) waits for its turn.
    if (!target || current() != target.get() || waitingForPage.erase(target.get()) == 0) return;
    if (hooks.pageWanted) hooks.pageWanted(*target);
    // Tested again, because the tab may have been closed while the page was read.
    if (target) showRememberedMessage(target.get());
  });
}

// Unlike inFront this leaves lastViewed alone, so restore can call it after putting the old stamps
// back.
void ThreadTabs::showFrontView() {
  ksMessageView* view = current();
  if (view == nullptr) return;
  if (waitingForPage.count(view) != 0) {
    readLater(view);
  } else {
    showRememberedMessage(view);
  }
}

void ThreadTabs::showRememberedMessage(ksMessageView* view) {
  if (view == nullptr || view->messageToShow <= 0) return;
  const int number = view->messageToShow;
  // Cleared before the scroll is queued, so each remembered message is used once; 0 means there is
  // none. The number travels in the closure instead.
  view->messageToShow = 0;
  // Once the notebook has given the view its size.
  const wxWeakRef<ksMessageView> target(view);
  window.CallAfter([this, target, number] {
    if (target && !target->scrollToMessage(wxString::Format("%d", number)) &&
        hooks.messageMissing) {
      hooks.messageMissing(number);
    }
  });
}

void ThreadTabs::selectThreadOf(const ksMessageView& view) {
  // A view fills a thread page of a thread notebook of a board page.
  auto* threads = dynamic_cast<wxBookCtrlBase*>(view.GetParent()->GetParent());
  const int page = threads != nullptr ? threads->FindPage(view.GetParent()) : wxNOT_FOUND;
  if (page != wxNOT_FOUND) threads->SetSelection(static_cast<size_t>(page));
}

void ThreadTabs::selectBoardOf(const ksMessageView& view) {
  wxBookCtrlBase& boards = books->boards();
  // Climbs from the view over its thread page and thread notebook to the board page.
  const int page = boards.FindPage(view.GetParent()->GetParent()->GetParent());
  if (page != wxNOT_FOUND) boards.SetSelection(static_cast<size_t>(page));
}

std::vector<ThreadTabs::BoardTab> ThreadTabs::boardTabs() const {
  std::vector<BoardTab> tabs;
  const wxBookCtrlBase& boards = books->boards();
  for (size_t b = 0; b < boards.GetPageCount(); ++b) {
    const wxBookCtrlBase& threads = books->threadsOf(b);
    BoardTab& tab = tabs.emplace_back();
    tab.name = boards.GetPageText(b);
    if (const auto* page = dynamic_cast<const ksBoardTabPage*>(boards.GetPage(b))) {
      tab.board = page->board;
    }
    tab.frontThread = threads.GetSelection();
    for (size_t t = 0; t < threads.GetPageCount(); ++t) {
      // One entry for each page, in page order, so that frontThread indexes this list; a page
      // without a view gets a null pointer rather than being left out.
      tab.threads.push_back({threads.GetPageText(t), viewOfPage(threads.GetPage(t))});
    }
  }
  return tabs;
}

int ThreadTabs::frontBoard() const { return books->boards().GetSelection(); }
