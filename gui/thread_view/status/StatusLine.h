#pragma once
// The thread view's status bar: one line saying what the last action did
// (a fetch, a link refused, a favourite kept). The target of a link under
// the pointer shows over it, and the line comes back when the pointer
// leaves the link.

#include <wx/string.h>

class wxStatusBar;

namespace BBS {
struct ThreadDetails;
}

class StatusLine {
 public:
  explicit StatusLine(wxStatusBar& statusBar);

  void set(const wxString& text);
  const wxString& text() const { return line; }
  // Shows target (masked) over the line; an empty target brings it back.
  void showLink(const wxString& target);
  // What a fetch of a thread brought: how many messages are new, or that
  // the page is the stored copy and when it was fetched; reloaded when the
  // thread was fetched again into its tab.
  void showThread(const BBS::ThreadDetails& details, bool reloaded);

 private:
  wxStatusBar& bar;
  wxString line;
};
