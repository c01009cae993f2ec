/*
 * Ties the find bar to the view in front. Opening the bar, typing, a change of thread and a new
 * page all lead to findIn(), which moves the marks to one view and restarts at its first match;
 * step() then moves among those matches.
 */
#include "gui/thread_view/find/FindInThread.h"

#include "gui/thread_view/find/FindBar.h"
#include "gui/thread_view/page/ksMessageView.h"

FindInThread::FindInThread(wxWindow& owner, std::function<ksMessageView*()> viewInFront)
    : window(owner), currentView(std::move(viewInFront)) {
  // The callbacks hold this, so the object must live as long as the bar can send events. The text
  // passed along is ignored because findIn() reads it from the bar.
  findBar = new FindBar(&window, {[this](const wxString&) { findIn(currentView()); },
                                  [this](int by) { step(by); }, [this] { closeBar(); }});
  findBar->Hide();
}

bool FindInThread::barShown() const { return findBar->IsShown(); }

bool FindInThread::entryHasFocus() const { return findBar->entryHasFocus(); }

void FindInThread::showBar() {
  if (!findBar->IsShown()) {
    findBar->Show();
    window.Layout();
  }
  findBar->focusEntry();
  findIn(currentView());
}

void FindInThread::closeBar() {
  if (markedView != nullptr) markedView->clearFind();
  markedView = nullptr;
  if (findBar->IsShown()) {
    findBar->Hide();
    window.Layout();
  }
  if (ksMessageView* view = currentView()) view->SetFocus();
}

void FindInThread::step(int by) {
  if (!findBar->IsShown()) {
    // Opening the bar already shows the first match, so the step itself is not taken.
    showBar();
    return;
  }
  ksMessageView* view = currentView();
  if (view != markedView) findIn(view);
  if (view == nullptr || view->matchCount() == 0) return;
  const auto count = static_cast<long>(view->matchCount());
  // Signed arithmetic lets a step go below zero: with 5 matches, -1 from match 0 gives (-1 + 5) %
  // 5 = 4, and +1 from match 4 gives 0.
  matchInFront =
      static_cast<std::size_t>(((static_cast<long>(matchInFront) + by) % count + count) % count);
  view->showMatch(matchInFront);
  showCount();
}

void FindInThread::threadInFrontChanged() {
  if (findBar->IsShown()) window.CallAfter([this] { findIn(currentView()); });
}

void FindInThread::pageSet(ksMessageView& view) {
  if (findBar->IsShown() && &view == currentView()) findIn(&view);
}

void FindInThread::forget(const ksMessageView& view) {
  // Only the pointer is dropped, so no later find calls clearFind() on a view that is gone.
  if (markedView == &view) markedView = nullptr;
}

void FindInThread::findIn(ksMessageView* view) {
  if (markedView != nullptr && markedView != view) markedView->clearFind();
  markedView = view;
  matchInFront = 0;
  if (view != nullptr && view->findText(findBar->text()) > 0) view->showMatch(0);
  showCount();
}

void FindInThread::showCount() {
  const std::size_t count = markedView != nullptr ? markedView->matchCount() : 0;
  findBar->showCount(matchInFront + 1, count, markedView != nullptr && markedView->findCapped());
}
