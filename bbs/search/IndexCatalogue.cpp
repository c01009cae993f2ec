/*
 * Loads the boards, threads and blocks of the index into memory in the constructor and answers
 * lookups from there without going back to the database. An ordinal leads to its block, the
 * block's thread id to the thread, and the thread's board id to the address; boardId and threadId
 * go the other way. An unknown id or key gives null or nothing. Pointers handed out point into the
 * catalogue's own containers, so they must not outlive it.
 */
#include "bbs/search/IndexCatalogue.h"

#include <algorithm>

#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteStatement.h"

namespace BBS::Search {

namespace {

wxString text(const SQLite::SQLiteCursor& cursor, int column) {
  const char* value = cursor.getString(column);
  return value == nullptr ? wxString() : wxString::FromUTF8(value);
}

// The digits of a key without the zeros that lead it.
std::size_t significantStart(const wxString& key) {
  // Stops before the last character, so "000" still keeps one digit and an empty key gives 0.
  std::size_t at = 0;
  while (at + 1 < key.length() && key[at] == '0') ++at;
  return at;
}

}  // namespace

int IndexCatalogue::compareKeys(const wxString& a, const wxString& b) {
  const std::size_t aStart = significantStart(a);
  const std::size_t bStart = significantStart(b);
  const std::size_t aLength = a.length() - aStart;
  const std::size_t bLength = b.length() - bStart;
  // Without leading zeros, more digits mean a larger number: "999" against "1000" compares 3 with
  // 4 and gives -1, where a comparison of texts would put "999" last.
  if (aLength != bLength) return aLength < bLength ? -1 : 1;
  const int digits = a.Mid(aStart).compare(b.Mid(bStart));
  if (digits != 0) return digits;
  // Equal numbers written differently, such as "007" and "7", are ordered by their whole text, so
  // only identical keys give 0.
  return a.compare(b);
}

bool IndexCatalogue::newerKey(const wxString& a, const wxString& b) { return compareKeys(a, b) > 0; }

IndexCatalogue::IndexCatalogue(SQLite::SQLiteConnection& connection) {
  {
    const auto statement = connection.createStatement("SELECT id, url FROM Board;");
    const auto cursor = statement->executeQuery();
    while (cursor->nextOrThrow()) {
      const std::optional<BoardAddress> address = BoardAddress::fromUrl(text(*cursor, 1));
      // A board whose URL does not parse is left out, but its threads are still loaded below;
      // board() then gives null for their board id.
      if (!address) continue;
      boards[cursor->getInt64(0)] = *address;
      boardIds[*address] = cursor->getInt64(0);
    }
  }
  {
    const auto statement = connection.createStatement("SELECT id, board, threadKey, title FROM Thread;");
    const auto cursor = statement->executeQuery();
    while (cursor->nextOrThrow()) {
      Thread& thread = threads[cursor->getInt64(0)];
      thread.board = cursor->getInt64(1);
      thread.key = text(*cursor, 2);
      thread.title = text(*cursor, 3);
      // Grouped by board because a thread key is unique only within its board.
      threadIds[thread.board][thread.key] = cursor->getInt64(0);
    }
  }
  // The order matters: block() searches this list by halves and would miss entries in an unsorted
  // one.
  const auto statement =
      connection.createStatement("SELECT ordinal, thread, blockIndex FROM Block ORDER BY ordinal;");
  const auto cursor = statement->executeQuery();
  while (cursor->nextOrThrow()) {
    blocks.push_back({cursor->getInt64(0), cursor->getInt64(1), cursor->getInt64(2)});
  }
}

const IndexCatalogue::Block* IndexCatalogue::block(std::int64_t ordinal) const {
  const auto found = std::lower_bound(
      blocks.begin(), blocks.end(), ordinal,
      [](const Block& block, std::int64_t wanted) { return block.ordinal < wanted; });
  // The search stops at the first ordinal not below the wanted one, which may be a later one: with
  // 1 and 4 stored, 2 lands on 4 and must give null.
  return found != blocks.end() && found->ordinal == ordinal ? &*found : nullptr;
}

const IndexCatalogue::Thread* IndexCatalogue::thread(std::int64_t id) const {
  const auto found = threads.find(id);
  return found == threads.end() ? nullptr : &found->second;
}

const BoardAddress* IndexCatalogue::board(std::int64_t id) const {
  const auto found = boards.find(id);
  return found == boards.end() ? nullptr : &found->second;
}

std::optional<std::int64_t> IndexCatalogue::boardId(const BoardAddress& address) const {
  const auto found = boardIds.find(address);
  if (found == boardIds.end()) return std::nullopt;
  return found->second;
}

std::optional<std::int64_t> IndexCatalogue::threadId(std::int64_t board,
                                                     const wxString& key) const {
  const auto inBoard = threadIds.find(board);
  if (inBoard == threadIds.end()) return std::nullopt;
  const auto found = inBoard->second.find(key);
  if (found == inBoard->second.end()) return std::nullopt;
  return found->second;
}

}  // namespace BBS::Search
