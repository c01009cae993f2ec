#pragma once
// The HTML view of a thread tab. A thread's messages are written by strangers,
// so the view loads nothing that a page names (images, frames, addresses,
// local paths) and never follows a link itself: a click only sends the link
// event, and the window decides what becomes of it. A long page shows its
// first screen before the rest of it is laid out.

#include <wx/html/htmlwin.h>

class ksHtmlView : public wxHtmlWindow {
 public:
  ksHtmlView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
             const wxString& name);

  // Shows page. On screen, the first messages that fill the view are set
  // and painted at once and the whole page is set once the events waiting
  // now have been handled; a later showPage takes the place of that step.
  void showPage(const wxString& page);

  // The target of the link at a point of the view's client area; empty when
  // there is no link there.
  wxString linkAt(const wxPoint& point) const;

  wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                   wxString* redirect) const override;
  void OnLinkClicked(const wxHtmlLinkInfo& link) override;

 private:
  // Sets the page of showPage call number, unless a later call came.
  void showWholePage(unsigned number);
  bool firstPartFillsView() const;

  wxString pendingPage;
  unsigned pageNumber = 0;
};
