#pragma once
// Where a top-level window stands, for the session the program remembers at
// quit. The keeper follows the window's moves and sizes, so that a window
// maximized now still gives the place it had before, and puts a window back
// at a remembered place, inside the screen it would stand on.

#include <wx/gdicmn.h>

#include "config/Session.h"

class wxTopLevelWindow;
class wxMoveEvent;
class wxSizeEvent;

class WindowPlaceKeeper {
 public:
  // window must outlive the keeper (the window's own member).
  explicit WindowPlaceKeeper(wxTopLevelWindow& window);
  ~WindowPlaceKeeper();
  WindowPlaceKeeper(const WindowPlaceKeeper&) = delete;
  WindowPlaceKeeper& operator=(const WindowPlaceKeeper&) = delete;

  // The window's place as it is not maximized, and whether it is.
  Config::WindowPlace place() const;
  // Puts the window at place, within the work area of the display its
  // middle lies on (the first one when none), then maximizes it if place
  // says so.
  void restore(const Config::WindowPlace& place);

 private:
  void follow();
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event);

  wxTopLevelWindow& window;
  // The last place the window had while neither maximized nor iconized.
  wxRect normal;
};
