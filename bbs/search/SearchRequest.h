#pragma once
// One search asked of the index: what to find, where, and which page.

#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"

namespace BBS::Coe {
class MessageFilter;
}

namespace BBS::Search {

// Where to search: every board, one board, or a set of threads (the
// reader's favourites).
struct SearchScope {
  enum class Kind { allBoards, board, threads };

  static SearchScope allBoards() { return {}; }
  static SearchScope ofBoard(const BoardAddress& board) { return {Kind::board, board, {}}; }
  static SearchScope ofThreads(std::vector<ThreadAddress> threads) {
    return {Kind::threads, BoardAddress(), std::move(threads)};
  }

  Kind kind = Kind::allBoards;
  BoardAddress board;
  std::vector<ThreadAddress> threads;
};

// Where a page of results ended; the next page starts after it. Its
// contents mean nothing outside the index that gave it.
struct SearchPosition {
  wxString threadKey;
  std::int64_t board = 0;
  std::int64_t message = 0;
};

struct SearchRequest {
  // What is searched: the stored messages, or the titles of every thread
  // listed or stored ("スレタイ").
  enum class Target { messages, titles };

  // At most this many results come in one page.
  static constexpr std::size_t maxPageSize = 1000;

  wxString text;
  Target target = Target::messages;
  SearchScope scope;
  // The reader's filters: messages they hide are no results. Not owned;
  // null for none.
  const Coe::MessageFilter* filter = nullptr;
  std::size_t pageSize = maxPageSize;
  // The page after this position; the first page when empty.
  std::optional<SearchPosition> after;
  // Set from another thread to stop the search; it then ends with what it
  // has found. Not owned; null for none.
  const std::atomic<bool>* cancel = nullptr;
};

}  // namespace BBS::Search
