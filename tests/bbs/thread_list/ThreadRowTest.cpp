// A thread-list line read into the row the list shows.
#include "bbs/thread_list/ThreadRow.h"

#include <gtest/gtest.h>

namespace {

using BBS::ThreadRow;

TEST(ThreadRow, ReadsTheCountAndThePaceAndTakesTheRecordOver) {
  // Each row is built at made + 2 * 86400, so a thread with this key is two days old: 200 messages
  // over 2 days give a momentum of 100.
  const std::int64_t made = 1700000000;
  const struct {
    const char* count;
    const char* key;
    std::int64_t messages;
    double momentum;  // negative: unknown
  } cases[] = {
      {"200", "1700000000", 200, 100.0},  // two days old
      {"0", "1700000000", 0, 0.0},        // none yet
      {"", "1700000000", -1, -1},         // no count
      {"12a", "1700000000", -1, -1},      // no number
      {"50", "", 50, -1},                 // no key, no age
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    BBS::ListMaker::ThreadInfo line;
    line.title = wxString::FromUTF8("題 ");
    line.count = c.count;
    line.key = c.key;
    line.state.read = true;
    line.state.storedMessages = 7;
    const BBS::BoardAddress board(BBS::BoardAddress::Scheme::https, "127.0.0.1", "news");
    const ThreadRow row = ThreadRow::fromListLine(line, board, made + 2 * 86400);
    EXPECT_EQ(row.title, wxString::FromUTF8("題 "));
    EXPECT_EQ(row.count, c.count);
    EXPECT_EQ(row.thread, BBS::ThreadAddress(board, c.key));
    EXPECT_EQ(row.messages, c.messages);
    // An unknown momentum is any negative number, so the sign alone is checked; a known 0, from a
    // thread without messages, must not fall in here.
    if (c.momentum < 0) {
      EXPECT_LT(row.momentum, 0);
    } else {
      EXPECT_DOUBLE_EQ(row.momentum, c.momentum);
    }
    // The state comes across with the rest, whether or not the count and key could be read.
    EXPECT_TRUE(row.state.read);
    EXPECT_EQ(row.state.storedMessages, 7);
    // Building the row must leave the key in the list line as it was.
    EXPECT_EQ(line.key, c.key);
  }
}

}  // namespace
