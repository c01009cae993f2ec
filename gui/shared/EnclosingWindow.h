#pragma once
// Finding the window of a kind that holds another, within its top-level
// window: where an event came from (a list inside a board's tab, say).

#include <wx/window.h>

// Whether window is, or lies inside, a window of type T: that window, or null.
template <typename T>
T* enclosing(wxWindow* window) {
  for (; window != nullptr && !window->IsTopLevel(); window = window->GetParent()) {
    if (auto* found = dynamic_cast<T*>(window)) return found;
  }
  return nullptr;
}
