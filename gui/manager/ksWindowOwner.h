#pragma once
// The one owner of the program's windows: it opens the main window, the
// thread view, the writing windows and the settings window, carries what
// one window starts and another shows ("open a thread"), tells every window
// what happened through ksWindowListener, remembers and restores the
// session, and runs the quit. The windows themselves are the toolkit's to
// delete; the owner only follows them.

#include <wx/string.h>
#include <wx/weakref.h>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"

namespace Config {
struct Session;
}
class KestruneFrame;
class TVWindow;
class ksGuiMgr;
class ksWindowListener;
class wxCloseEvent;
class wxFrame;
class wxWindow;

class ksWindowOwner {
 public:
  explicit ksWindowOwner(ksGuiMgr& guiManager);
  ~ksWindowOwner();
  ksWindowOwner(const ksWindowOwner&) = delete;
  ksWindowOwner& operator=(const ksWindowOwner&) = delete;

  // Open the window once and show it; later calls give it the focus.
  void openMainWindow(wxWindow* parent, int id);
  void openThreadWindow(wxWindow* parent, int id);
  // The writing window of thread, one per thread: made and shown on the
  // first call, brought to the front later. quote, when not empty, is added
  // to the end of its message.
  void openWritingWindow(wxWindow* parent, const BBS::ThreadAddress& thread,
                         const wxString& threadTitle, const wxString& quote);
  // Opens the settings window, or brings the open one forward.
  void openSettings();

  // Fetches one thread and shows it in the thread view window; a thread
  // read is added to the history and the windows are told.
  void openThread(const wxString& boardName, const BBS::ThreadAddress& thread,
                  const wxString& title, bool localOnly);
  // What the windows are told of.
  void threadWritten(const BBS::ThreadAddress& thread);
  void settingsApplied();
  void boardMoved(const BBS::BoardAddress& from, const BBS::BoardAddress& to);

  // The main window, closing, is being closed: asks the windows whether
  // the program may quit, stops the fetches, remembers the session and
  // closes every window; or vetoes event, or puts the close off while a
  // job runs.
  void quit(wxWindow& closing, wxCloseEvent& event);
  // A top-level window being closed while a job runs: both windows are
  // hidden at once and window is closed again once no job runs. False when
  // no job runs and the close may go ahead.
  bool putOffCloseWhileJobRuns(wxWindow& window);

  // At quit, before the windows go: records both windows' places and,
  // with tab memory on, their tabs, and writes the store.
  void rememberSession();

  // The two windows while they live (each forgets itself as it goes), and
  // whether each has been opened in this run (a closed thread view is only
  // hidden).
  KestruneFrame* mainWindow = nullptr;
  TVWindow* threadWindow = nullptr;
  bool mainWindowShown = false;
  bool threadWindowShown = false;

 private:
  // Once the main window is shown: what the session remembers of it, and,
  // with tab memory on, the thread view's tabs, from the stored copies.
  void restoreSession(const Config::Session& session);
  // Calls tell with every window that listens: the main window, the thread
  // view, then the others.
  template <typename Tell>
  void tellWindows(const Tell& tell);

  ksGuiMgr& manager;
  wxWeakRef<wxFrame> settingsWindow;
};
