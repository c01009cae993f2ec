#pragma once
// The one way to message boxes, the error report and the web browser. Code
// without windows asks for a box itself only where a worker must stop until
// the reader has seen it (a failed download, a line a list maker cannot
// read, a board list that cannot be stored); whatever else it finds comes
// back as a Problem in its result, and the GUI shows it. Board access runs
// on worker threads, and GTK must only be touched from the GUI thread, so
// the program installs an implementation that marshals each request there
// and waits until the user has dismissed it. Tests install a recorder
// instead.

#include <wx/string.h>

#include "app/Problem.h"

class wxWindow;

class UiRequests {
 public:
  virtual ~UiRequests() = default;

  // The box or report a problem asks for, through the two operations below.
  void show(const Problem& problem);
  void show(const Problems& problems) {
    for (const Problem& problem : problems) show(problem);
  }

  // A modal box with a single OK button, centred, without a parent window.
  virtual void showMessage(const wxString& text, const wxString& caption) = 0;
  // The same box centred on window, which it belongs to (the GUI thread's
  // only: a worker has no window).
  virtual void showMessageOver(wxWindow& window, const wxString& text, const wxString& caption) {
    static_cast<void>(window);
    showMessage(text, caption);
  }
  // The error report dialog; returns when the user has dismissed it.
  virtual void showError(const wxString& cause, const wxString& message, const wxString& className,
                         const wxString& operation, const wxString& line) = 0;
  // Hands an address to the system's web browser; false when the browser
  // could not be started.
  virtual bool openInBrowser(const wxString& url) = 0;
  // A modal question with two buttons, yes and no, labelled as given; true
  // when the reader chose yes. Where nobody can answer, the answer is no:
  // every question asks leave to do something that cannot be undone.
  virtual bool askYesNo(const wxString& text, const wxString& caption, const wxString& yes,
                        const wxString& no) {
    static_cast<void>(text);
    static_cast<void>(caption);
    static_cast<void>(yes);
    static_cast<void>(no);
    return false;
  }
};

// The installed implementation; until one is installed, requests are written
// to standard error.
UiRequests& uiRequests();
// Installs an implementation (not owned) and returns the previous one, or
// null when none was installed. Pass null to go back to standard error.
UiRequests* installUiRequests(UiRequests* requests);
