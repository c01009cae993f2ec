#pragma once
// A timer that runs an action on the GUI thread each time it fires, for
// tests that act while a job waits.

#include <wx/timer.h>

#include <functional>
#include <utility>

class Ticker : public wxTimer {
 public:
  explicit Ticker(std::function<void()> onTick) : action(std::move(onTick)) {}
  void Notify() override { action(); }

 private:
  std::function<void()> action;
};
