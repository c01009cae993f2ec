#pragma once
// Writing one thread into the index: its row (the stored file's size, how
// much of it is indexed, a fingerprint of that part), its blocks and the
// text of its messages, read from its dat file in the log folder. Runs
// inside the transaction its caller holds.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "bbs/LogFolder.h"
#include "bbs/address/ThreadAddress.h"

namespace SQLite {
class SQLiteConnection;
}

namespace BBS::Search {

struct IndexOutcome;

class ThreadWriter {
 public:
  // The state of a thread as its row holds it.
  struct Row {
    std::int64_t id = 0;
    std::uint64_t storedBytes = 0;
    std::uint64_t indexedBytes = 0;
    std::size_t messages = 0;
    std::uint64_t fingerprint = 0;
  };

  ThreadWriter(SQLite::SQLiteConnection& database, const LogFolder& folder);

  // The thread's row, when the index holds one.
  std::optional<Row> row(const ThreadAddress& thread);
  // Indexes the thread's messages from fromMessage on, after what is
  // indexed when the file still begins with it; anew drops what the index
  // holds of the thread first. The thread must be addressable.
  IndexOutcome write(const ThreadAddress& thread, std::size_t fromMessage, bool anew);
  // Drops the thread's row and its messages; false when it had none.
  bool remove(const ThreadAddress& thread);

 private:
  std::optional<Row> readRow(std::int64_t board, const wxString& threadKey);
  // The thread's messages are found no more: counted as stale until the
  // index is rebuilt.
  void dropBlocks(const Row& row);

  SQLite::SQLiteConnection& database;
  const LogFolder& folder;
};

}  // namespace BBS::Search
