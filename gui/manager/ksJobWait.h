#pragma once
// How the GUI thread waits for a worker: it dispatches window events until
// the worker says it has ended, and the worker's word wakes the event loop at
// once. The toolkit's own wait for a thread dispatches nothing on GTK.
//
// Waits nest: a handler run during one wait may start a job and wait for it;
// the inner wait returns first, and the outer one returns when its own
// worker has ended too.

#include <atomic>
#include <chrono>

class ksJobWait {
 public:
  using Clock = std::chrono::steady_clock;

  // Called by the worker as the very last thing it does with this object:
  // the waiting operation may return, and this object go, right after.
  void finished();

  // Called on the GUI thread: returns once finished() has been called.
  void wait();

  // When the worker called finished(), and when wait() saw it.
  Clock::time_point finishedAt() const { return finishedTime; }
  Clock::time_point resumedAt() const { return resumedTime; }

 private:
  std::atomic<bool> done{false};
  Clock::time_point finishedTime{};
  Clock::time_point resumedTime{};
};
