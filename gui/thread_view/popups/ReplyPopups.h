#pragma once
// The pop-ups of reply links: hovering a link to messages of the page opens
// a pop-up with them beside the pointer; a pop-up's own reply links open a
// further one. A pop-up stays while the pointer is over it, over a pop-up
// it opened, or over the link that opened it, and closes soon after the
// pointer has left all of them.

#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

class ksMessageView;
class ReplyPopup;
class wxWindow;

class ReplyPopups {
 public:
  // Pop-ups are children of owner; prepareView is given each pop-up's
  // view, to bind its links as the page's are bound.
  ReplyPopups(wxWindow* owner, std::function<void(ksMessageView&)> prepareView);
  ~ReplyPopups();
  ReplyPopups(const ReplyPopups&) = delete;
  ReplyPopups& operator=(const ReplyPopups&) = delete;

  // The pointer went over target (empty: off any link) in view, a thread
  // tab's view or a pop-up's, at screenPoint.
  void hover(ksMessageView& view, const wxString& target, const wxPoint& screenPoint);
  void closeAll();

  std::size_t count() const { return popups.size(); }
  // The view of pop-up level (1 the first), null when there is none.
  ksMessageView* view(std::size_t level) const;
  // The thread tab's view the open pop-ups came from, null when none is open.
  ksMessageView* threadView() const { return pageView.get(); }
  // Whether view is the view of an open pop-up.
  bool isPopupView(const ksMessageView* view) const { return levelOf(view) > 0; }

 private:
  struct Level {
    wxWeakRef<ReplyPopup> popup;
    wxString link;  // the link that opened it
  };
  // 0 for a thread view, n for the view of pop-up n.
  std::size_t levelOf(const ksMessageView* view) const;
  void closeAbove(std::size_t level);
  // Closes the pop-ups the pointer has left.
  void checkPointer();

  wxWindow* owner;
  std::function<void(ksMessageView&)> prepareView;
  std::vector<Level> popups;
  wxWeakRef<ksMessageView> pageView;
  wxTimer pointerCheck;
};
