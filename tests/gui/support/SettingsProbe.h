#pragma once
// What the settings tests share: the settings in effect put back after a
// test, and a control of the settings window found by its name.

#include <wx/window.h>

#include <stdexcept>
#include <string>

#include "config/SettingsInEffect.h"

// The settings in effect when it was made come back when it goes.
class SettingsKeptAside {
 public:
  SettingsKeptAside() : before(*Config::current()) {}
  ~SettingsKeptAside() { Config::apply(before); }
  const Config::Preferences before;
};

template <typename Control>
Control& named(wxWindow& frame, const char* name) {
  auto* found = dynamic_cast<Control*>(wxWindow::FindWindowByName(name, &frame));
  if (found == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return *found;
}
