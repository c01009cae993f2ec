#pragma once
// Finding text in the thread in front: the find bar, the view the marks
// stand in and the match in front. Another thread coming to the front, or a
// page taking the place of the marked one, is found in again while the bar
// is open; closing the bar takes the marks away.

#include <cstddef>
#include <functional>

class FindBar;
class ksMessageView;
class wxWindow;

class FindInThread {
 public:
  // The bar is made a hidden child of window, which lays it out and is laid
  // out again when the bar shows or hides; currentView gives the view of
  // the thread in front, null when there is none.
  FindInThread(wxWindow& owner, std::function<ksMessageView*()> viewInFront);
  FindInThread(const FindInThread&) = delete;
  FindInThread& operator=(const FindInThread&) = delete;

  FindBar& bar() { return *findBar; }
  bool barShown() const;
  bool entryHasFocus() const;

  // Opens the bar with the keyboard in its entry and finds in the thread
  // in front.
  void showBar();
  void closeBar();
  // Brings the next (+1) or previous (-1) match to the front, wrapping;
  // opens the bar first when it is closed.
  void step(int by);
  // The thread in front changed: found in once the notebook has it there.
  void threadInFrontChanged();
  // view took a page whole; the marks went with the old one.
  void pageSet(ksMessageView& view);
  // view is going, or shows nothing from now on.
  void forget(const ksMessageView& view);

 private:
  void findIn(ksMessageView* view);
  void showCount();

  wxWindow& window;
  std::function<ksMessageView*()> currentView;
  FindBar* findBar;
  ksMessageView* markedView = nullptr;
  std::size_t matchInFront = 0;
};
