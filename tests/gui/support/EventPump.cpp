#include "gui/support/EventPump.h"

#include <wx/app.h>
#include <wx/utils.h>

namespace {

void dispatchRound() {
  // Yield returns at once when a yield is already running further up.
  wxTheApp->Yield(true);
  wxTheApp->ProcessPendingEvents();
  wxTheApp->ProcessIdle();
}

// Between rounds: time for workers, the X server and timers to move on.
void restBetweenRounds() { wxMilliSleep(5); }

}  // namespace

bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    dispatchRound();
    if (condition()) return true;
    restBetweenRounds();
  }
  return true;
}

void pumpFor(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    dispatchRound();
    restBetweenRounds();
  } while (std::chrono::steady_clock::now() < end);
}
