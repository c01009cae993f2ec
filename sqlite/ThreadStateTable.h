#pragma once
// The thread-state record of one board, a table of its own in the board's
// "log_idx.db" beside the download index: one row per thread the reader has
// read, with the messages stored, when it was last downloaded and read, the
// count the board's list last showed and since when that count has been
// ahead of the stored messages. The only reader and writer of that table.
//
// Works on a connection opened by its owner; used by one thread at a time.
// Every failure throws SQLiteException.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace SQLite {

class SQLiteConnection;

struct ThreadStateRow {
  std::int64_t storedMessages = 0;
  std::int64_t lastFetched = 0;  // Unix seconds, 0 for never
  std::int64_t lastRead = 0;
  std::int64_t listCount = 0;
  std::int64_t newSince = 0;  // 0 while the list shows nothing new
  std::string lastPost;       // UTF-8
};

// Rows by thread key.
using ThreadStates = std::unordered_map<std::string, ThreadStateRow>;

class ThreadStateTable {
 public:
  explicit ThreadStateTable(SQLiteConnection& connection);

  // Makes sure the table exists.
  void create();
  // Every row; empty when the table does not exist.
  ThreadStates readAll();
  // A list showed these counts (thread key, count; negative for none) at
  // now: each thread of
  // states that is listed takes its count, and the time its count first
  // went ahead of its stored messages. Changed rows are written in one
  // transaction and changed in states too.
  void recordListCounts(const std::vector<std::pair<std::string, std::int64_t>>& counts,
                        std::int64_t now, ThreadStates& states);
  // The reader read the thread: storedMessages are stored now, the last
  // dated lastPost; fetchedAt is when the stored copy was downloaded (a
  // later time already recorded stays).
  void recordRead(const std::string& threadKey, std::int64_t storedMessages, std::int64_t fetchedAt,
                  std::int64_t readAt, const std::string& lastPost);

 private:
  bool exists();

  SQLiteConnection& connection;
};

}  // namespace SQLite
