#pragma once
// A timer that runs an action on the GUI thread each time it fires, for
// tests that act while a job waits.

#include <wx/timer.h>

#include <functional>
#include <utility>

class Ticker : public wxTimer {
 public:
  explicit Ticker(std::function<void()> action) : action(std::move(action)) {}
  void Notify() override { action(); }

 private:
  std::function<void()> action;
};
