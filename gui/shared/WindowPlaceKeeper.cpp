#include "gui/shared/WindowPlaceKeeper.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>

WindowPlaceKeeper::WindowPlaceKeeper(wxTopLevelWindow& window)
    : window(window), normal(window.GetRect()) {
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

wxRect WindowPlaceKeeper::inside(const wxRect& rect, const wxRect& area) {
  wxRect result = rect;
  result.width = std::clamp(result.width, 1, std::max(area.width, 1));
  result.height = std::clamp(result.height, 1, std::max(area.height, 1));
  result.x = std::clamp(result.x, area.x, area.x + area.width - result.width);
  result.y = std::clamp(result.y, area.y, area.y + area.height - result.height);
  return result;
}

void WindowPlaceKeeper::restore(const Config::WindowPlace& place) {
  const wxRect wanted(place.x, place.y, place.width, place.height);
  // A display unplugged since then takes the window to the first one.
  const int display = wxDisplay::GetFromPoint(wanted.GetPosition() + wanted.GetSize() / 2);
  const wxRect area =
      wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  normal = inside(wanted, area);
  window.SetSize(normal);
  if (place.maximized) window.Maximize(true);
}
