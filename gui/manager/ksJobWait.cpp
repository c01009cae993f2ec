#include "gui/manager/ksJobWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>

#include <memory>

void ksJobWait::finished() {
  finishedTime = Clock::now();
  done.store(true, std::memory_order_release);
  // Adds an idle source to the GUI thread's main context, which wakes a
  // dispatch that is blocked waiting for events. Touches nothing of this.
  wxWakeUpIdle();
}

void ksJobWait::wait() {
  // Start-up runs a job before the main loop does: then a loop of our own
  // dispatches the events.
  std::unique_ptr<wxEventLoopBase> ownLoop;
  std::unique_ptr<wxEventLoopActivator> activation;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (loop == nullptr) {
    ownLoop = std::make_unique<wxGUIEventLoop>();
    activation = std::make_unique<wxEventLoopActivator>(ownLoop.get());
    loop = ownLoop.get();
  }
  while (!done.load(std::memory_order_acquire)) {
    // The worker's wake-up ends a blocked dispatch at once; the time-out is
    // only a safety net against a lost wake-up, not a polling interval.
    loop->DispatchTimeout(100);
    // Calls queued from workers (message boxes) and pending deletions run
    // in idle time, which a dispatch loop of our own must provide.
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
  }
  resumedTime = Clock::now();
}
