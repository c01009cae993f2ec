#pragma once
// The time one download may still take. Each wait for the server (connecting,
// sending, every read) is bounded by the timeout and by what is left of the
// whole download's deadline, so a server that sends a byte now and then,
// each within the timeout, still cannot hold the worker for longer.

#include <chrono>

namespace BBS {
namespace TCP_IP {

class DownloadDeadline {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts now.
  DownloadDeadline(std::chrono::milliseconds timeout, std::chrono::milliseconds whole);

  // How long the next wait may last: the timeout, or less near the deadline;
  // zero once it has passed.
  std::chrono::milliseconds nextWait() const;
  bool passed() const;

 private:
  std::chrono::milliseconds timeout;
  Clock::time_point end;
};

}  // namespace TCP_IP
}  // namespace BBS
