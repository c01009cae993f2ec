#pragma once
// What a search needs to know of the index's boards, threads and blocks, read
// into memory once and read again only when the index has changed: which
// thread and which of its messages an entry of the full-text table stands
// for, and the order of threads, newest first.
//
// An entry's rowid is its block's ordinal times blockSize plus the message
// number's remainder: a thread's messages fill one block of blockSize
// numbers after another, so that the rowids of a thread's messages lie
// close together, which keeps the full-text table small. Ordinals are
// never used twice, so entries of a thread indexed anew or removed (whose
// blocks are dropped) stand for nothing.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "bbs/address/BoardAddress.h"

namespace SQLite {
class SQLiteConnection;
}

namespace BBS::Search {

class IndexCatalogue {
 public:
  static constexpr std::int64_t blockSize = 1024;

  struct Thread {
    std::int64_t board = 0;
    wxString key;
    wxString title;
  };
  struct Block {
    std::int64_t ordinal = 0;
    std::int64_t thread = 0;
    std::int64_t blockIndex = 0;
  };

  static std::int64_t rowidOf(std::int64_t ordinal, std::size_t message) {
    return ordinal * blockSize + static_cast<std::int64_t>(message) % blockSize;
  }
  static std::int64_t blockIndexOf(std::size_t message) {
    return static_cast<std::int64_t>(message) / blockSize;
  }
  static std::int64_t ordinalOf(std::int64_t rowid) { return rowid / blockSize; }
  static std::size_t messageOf(const Block& block, std::int64_t rowid) {
    return static_cast<std::size_t>(block.blockIndex * blockSize + rowid % blockSize);
  }

  // Whether thread key a is newer than b: keys are numbers of any length.
  static bool newerKey(const wxString& a, const wxString& b);
  // Numbers to compare keys by: the order of numbers, as a plain comparison
  // of texts would not give.
  static int compareKeys(const wxString& a, const wxString& b);

  explicit IndexCatalogue(SQLite::SQLiteConnection& connection);

  // The block of an ordinal; null for one dropped.
  const Block* block(std::int64_t ordinal) const;
  const Thread* thread(std::int64_t id) const;
  const BoardAddress* board(std::int64_t id) const;
  std::optional<std::int64_t> boardId(const BoardAddress& board) const;
  std::optional<std::int64_t> threadId(std::int64_t board, const wxString& key) const;

 private:
  std::vector<Block> blocks;  // by ordinal
  std::unordered_map<std::int64_t, Thread> threads;
  std::unordered_map<std::int64_t, BoardAddress> boards;
  std::unordered_map<BoardAddress, std::int64_t> boardIds;
  std::unordered_map<std::int64_t, std::unordered_map<wxString, std::int64_t>> threadIds;
};

}  // namespace BBS::Search
