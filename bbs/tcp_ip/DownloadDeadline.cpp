/*
 * Fixes the end of the whole download once, at construction, and measures each later wait against
 * it.
 */
#include "bbs/tcp_ip/DownloadDeadline.h"

#include <algorithm>

namespace BBS {
namespace TCP_IP {

DownloadDeadline::DownloadDeadline(std::chrono::milliseconds timeout,
                                   std::chrono::milliseconds whole)
    : timeout(timeout), end(Clock::now() + whole) {}

std::chrono::milliseconds DownloadDeadline::nextWait() const {
  // Rounded up: with 0.4 ms left the wait is 1 ms, not a zero wait before the deadline has passed.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
  return std::clamp(left, std::chrono::milliseconds(0), timeout);
}

bool DownloadDeadline::passed() const { return Clock::now() >= end; }

}  // namespace TCP_IP
}  // namespace BBS
