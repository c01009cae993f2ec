/*
 * Divides a thread's message count by its age and scales that to a day: 50 messages in 7200
 * seconds give 600.
 */
#include "bbs/thread_state/ThreadMomentum.h"

#include <algorithm>

namespace BBS::ThreadMomentum {

double perDay(const wxString& threadKey, std::int64_t messages, std::int64_t now) {
  unsigned long long made = 0;
  if (messages < 0 || threadKey.empty() || !threadKey.ToULongLong(&made)) return -1;
  if (made > static_cast<unsigned long long>(now)) return -1;
  const double seconds =
      std::max<double>(60.0, static_cast<double>(now) - static_cast<double>(made));
  return static_cast<double>(messages) * 86400.0 / seconds;
}

}  // namespace BBS::ThreadMomentum
