#pragma once
// The titles of a board's stored thread list in the index, with the list's
// size and fingerprint, by which a list that changed since is found.

#include <cstdint>
#include <optional>
#include <vector>

#include "bbs/LogFolder.h"
#include "bbs/address/BoardAddress.h"
#include "bbs/search/ListedTitles.h"

namespace SQLite {
class SQLiteConnection;
}

namespace BBS::Search {

class ThreadListWriter {
 public:
  // A board's stored list as read from its file.
  struct Listing {
    std::optional<std::vector<ListedTitle>> titles;  // none: no list is stored
    std::int64_t bytes = -1;                         // -1: no list is stored
    std::uint64_t fingerprint = 0;
  };

  ThreadListWriter(SQLite::SQLiteConnection& database, const LogFolder& folder);

  // Reads the board's stored list, outside any transaction.
  Listing read(const BoardAddress& board) const;
  // Puts listing's titles in place of those the index held of the board,
  // inside the transaction its caller holds.
  void write(const BoardAddress& board, const Listing& listing);
  // Whether the board's stored list differs from the one indexed.
  bool pending(const BoardAddress& board);

 private:
  SQLite::SQLiteConnection& database;
  const LogFolder& folder;
};

}  // namespace BBS::Search
