#include "bbs/thread_state/ThreadMomentum.h"

#include <gtest/gtest.h>

namespace {

struct MomentumCase {
  const char* key;
  std::int64_t messages;
  double perDay;  // negative: none
};

TEST(ThreadMomentum, IsMessagesPerDaySinceTheKeysTime) {
  const std::int64_t now = 1700000000 + 2 * 86400;
  const MomentumCase cases[] = {
      {"1700000000", 100, 50.0},      // two days old
      {"1700172800", 3, 3.0 * 1440},  // made now: counts as a minute old
      {"1700172830", 3, -1},          // made after now
      {"", 10, -1},                   // no key
      {"12ab", 10, -1},               // not a time
      {"1700000000", -1, -1},         // no count
      {"1700000000", 0, 0.0},
  };
  for (const MomentumCase& c : cases) {
    const double got = BBS::ThreadMomentum::perDay(c.key, c.messages, now);
    if (c.perDay < 0) {
      EXPECT_LT(got, 0) << c.key;
    } else {
      EXPECT_NEAR(got, c.perDay, 1e-9) << c.key;
    }
  }
}

}  // namespace
