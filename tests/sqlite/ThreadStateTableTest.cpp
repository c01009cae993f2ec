#include "sqlite/ThreadStateTable.h"

#include <gtest/gtest.h>

#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteException.h"
#include "support/SqlRows.h"
#include "support/TempDir.h"

namespace {

using SQLite::ThreadStateRow;
using SQLite::ThreadStateTable;

class ThreadStateTableTest : public testing::Test {
 protected:
  ThreadStateTableTest() {
    db.open(dir.file("log_idx.db").c_str());
    table.create();
  }
  TempDir dir;
  SQLite::SQLiteConnection db;
  ThreadStateTable table{db};
};

TEST_F(ThreadStateTableTest, ANewDatabaseHasNoStatesAndCreatingTwiceIsHarmless) {
  SQLite::SQLiteConnection other;
  other.open(dir.file("other.db").c_str());
  EXPECT_TRUE(ThreadStateTable(other).readAll().empty());  // no table yet
  table.create();
  EXPECT_TRUE(table.readAll().empty());
}

TEST_F(ThreadStateTableTest, AReadIsRecordedOnceAndKeepsTheLaterDownloadTime) {
  table.recordRead("1700000000", 10, 2000, 2100, u8"2024/05/01(水) 12:00:00.00");
  table.recordRead("1700000000", 12, 1500, 2200, "later");
  const SQLite::ThreadStates states = table.readAll();
  ASSERT_EQ(states.size(), 1u);
  const ThreadStateRow& row = states.at("1700000000");
  EXPECT_EQ(row.storedMessages, 12);
  EXPECT_EQ(row.lastFetched, 2000);  // a stored copy read later was fetched before
  EXPECT_EQ(row.lastRead, 2200);
  EXPECT_EQ(row.lastPost, "later");
  EXPECT_EQ(queryRows(db, "SELECT COUNT(*) FROM ThreadStateTable;")[0][0], "1");
}

// What the list's counts do to a thread with 10 messages stored, one step
// after the other.
TEST_F(ThreadStateTableTest, NewMessagesAreDatedWhenTheListFirstShowsThem) {
  table.recordRead("1", 10, 100, 100, "");
  table.recordRead("2", 5, 100, 100, "");
  struct Step {
    std::int64_t count;
    std::int64_t now;
    std::int64_t newSince;
  };
  const Step steps[] = {
      {10, 200, 0},    // nothing new
      {12, 300, 300},  // two new: dated now
      {15, 400, 300},  // more, still unread: the first time stays
      {9, 500, 0},     // the list counts fewer than stored: nothing new
      {11, 600, 600},
  };
  for (const Step& step : steps) {
    SQLite::ThreadStates states = table.readAll();
    table.recordListCounts({{"1", step.count}, {"3", 99}}, step.now, states);
    EXPECT_EQ(states.at("1").listCount, step.count);
    EXPECT_EQ(states.at("1").newSince, step.newSince) << step.now;
    EXPECT_EQ(states.count("3"), 0u);  // never read: no record is made
    const SQLite::ThreadStates stored = table.readAll();
    EXPECT_EQ(stored.at("1").newSince, step.newSince) << step.now;
    EXPECT_EQ(stored.at("1").listCount, step.count);
    EXPECT_EQ(stored.at("2").listCount, 0);  // not listed: untouched
  }
  // Reading the new messages clears the time; the count listed stays.
  table.recordRead("1", 11, 700, 700, "");
  EXPECT_EQ(table.readAll().at("1").newSince, 0);
  EXPECT_EQ(table.readAll().at("1").listCount, 11);
}

TEST_F(ThreadStateTableTest, AReadThatLeavesMessagesUnreadKeepsTheirTime) {
  table.recordRead("1", 10, 100, 100, "");
  SQLite::ThreadStates states = table.readAll();
  table.recordListCounts({{"1", 20}}, 300, states);
  table.recordRead("1", 15, 400, 400, "");
  EXPECT_EQ(table.readAll().at("1").newSince, 300);
}

TEST_F(ThreadStateTableTest, AFailedWriteThrowsAndChangesNothing) {
  table.recordRead("1", 10, 100, 100, "");
  SQLite::ThreadStates states = table.readAll();
  // Another connection holds the write lock beyond the wait.
  SQLite::SQLiteConnection other;
  other.open(dir.file("log_idx.db").c_str());
  queryRows(other, "PRAGMA busy_timeout = 0;");
  other.createStatement("BEGIN EXCLUSIVE;")->executeUpdate();
  queryRows(db, "PRAGMA busy_timeout = 0;");
  EXPECT_THROW(table.recordListCounts({{"1", 20}}, 300, states), SQLite::SQLiteException);
  EXPECT_EQ(states.at("1").listCount, 0);
  other.createStatement("ROLLBACK;")->executeUpdate();
  EXPECT_EQ(table.readAll().at("1").listCount, 0);
}

}  // namespace
