#pragma once
// A small borderless window next to the pointer that shows the messages a
// reply link names, rendered as in the page, in a view that loads nothing
// and whose links behave like the page's (the owner binds them).

#include <wx/popupwin.h>

class ksMessageView;

class ReplyPopup : public wxPopupWindow {
 public:
  // A popup of parent showing page, placed beside pointer (screen
  // coordinates) and on the screen; not shown yet.
  ReplyPopup(wxWindow* parent, const wxString& page, const wxPoint& pointer);

  ksMessageView* view() const { return shownView; }

 private:
  ksMessageView* shownView;
};
