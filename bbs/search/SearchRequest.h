#pragma once
// One search asked of the index, and the page of results it gives.

#include <wx/string.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"
#include "bbs/search/SearchSnippet.h"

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

// A message that holds every term.
struct MessageHit {
  ThreadAddress thread;
  wxString threadTitle;
  // Its number in the thread, as the thread view counts.
  std::size_t message = 0;
  // The date field as text: date, time and the poster's ID.
  wxString date;
  wxString name;
  SearchSnippet snippet;
};

// A thread whose title holds every term.
struct TitleHit {
  ThreadAddress thread;
  wxString title;
  SearchSnippet snippet;
  // Whether its messages are stored and indexed; one only listed by its
  // board is downloaded when opened.
  bool stored = false;
  // The count of messages its board's list gave; -1 when it is not listed.
  std::int64_t listedMessages = -1;
};

struct SearchPage {
  enum class Status { answered, refused, cancelled };

  Status status = Status::answered;
  // Why a query was refused, or a note on how it was answered (a query
  // too short for the messages searches the titles only); for the reader.
  wxString notice;
  // The query's terms as typed, for marking them where a result opens.
  std::vector<std::wstring> terms;
  // Whether the titles were searched instead of the messages.
  bool titlesOnly = false;
  // Newest first: by thread key, then by message number.
  std::vector<MessageHit> messages;
  std::vector<TitleHit> titles;
  // Set when there are more results: the request for the next page takes
  // it as its `after`.
  std::optional<SearchPosition> next;
};

}  // namespace BBS::Search
