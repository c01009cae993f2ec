/*
 * Size and move events both lead to follow, which copies the window's rectangle into normal while
 * the window stands freely. place reads normal or the live rectangle, and restore sets normal
 * itself before it moves the window.
 */
#include "gui/shared/WindowPlaceKeeper.h"

#include <wx/display.h>
#include <wx/toplevel.h>

WindowPlaceKeeper::WindowPlaceKeeper(wxTopLevelWindow& keptWindow)
    : window(keptWindow), normal(keptWindow.GetRect()) {
  window.Bind(wxEVT_SIZE, &WindowPlaceKeeper::OnSize, this);
  window.Bind(wxEVT_MOVE, &WindowPlaceKeeper::OnMove, this);
}

WindowPlaceKeeper::~WindowPlaceKeeper() {
  window.Unbind(wxEVT_SIZE, &WindowPlaceKeeper::OnSize, this);
  window.Unbind(wxEVT_MOVE, &WindowPlaceKeeper::OnMove, this);
}

void WindowPlaceKeeper::follow() {
  if (!window.IsMaximized() && !window.IsIconized() && !window.IsFullScreen()) {
    normal = window.GetRect();
  }
}

void WindowPlaceKeeper::OnSize(wxSizeEvent& event) {
  event.Skip();
  // Skip above lets the window's own handling of the event, such as its layout, go on.
  follow();
}

void WindowPlaceKeeper::OnMove(wxMoveEvent& event) {
  event.Skip();
  follow();
}

Config::WindowPlace WindowPlaceKeeper::place() const {
  const bool maximized = window.IsMaximized();
  // Moves and sizes made just now may not have sent their events yet.
  const wxRect rect = maximized || window.IsIconized() ? normal : window.GetRect();
  return {rect.x, rect.y, rect.width, rect.height, maximized};
}

void WindowPlaceKeeper::restore(const Config::WindowPlace& place) {
  const wxRect wanted(place.x, place.y, place.width, place.height);
  // A display unplugged since then takes the window to the first one.
  const int display = wxDisplay::GetFromPoint(wanted.GetPosition() + wanted.GetSize() / 2);
  const wxRect area =
      wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const Config::WindowPlace inside =
      Config::placedInside(place, {area.x, area.y, area.width, area.height});
  // Set before maximizing, so that place gives this rectangle even if the window is never moved.
  normal = wxRect(inside.x, inside.y, inside.width, inside.height);
  window.SetSize(normal);
  // Comes after SetSize, so that leaving the maximized state has this size to return to.
  if (place.maximized) window.Maximize(true);
}
