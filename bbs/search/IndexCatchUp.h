#pragma once
// Brings the search index up to what the log folder stores, a few threads at
// a time, for a job in the background: it can tell how far it is, stop
// between two steps, and go on at the next start with what is still pending
// then, as what was indexed stays indexed. The oldest threads go first, so
// that a search while it runs already finds what was stored longest.

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "bbs/address/BoardAddress.h"
#include "bbs/search/SearchIndex.h"

namespace BBS::Search {

class IndexCatchUp {
 public:
  // The board whose folder in the log has this key; nothing for a folder
  // of no board the reader knows, whose threads are then left out.
  using BoardOf = std::function<std::optional<BoardAddress>(const wxString& boardKey)>;

  // Threads indexed in one step: one transaction, a fraction of a second.
  static constexpr std::size_t threadsPerStep = 16;

  IndexCatchUp(SearchIndex& index, BoardOf boardOf);

  // Looks through the log folder for what the index does not hold as
  // stored: threads, and boards' thread lists. Gives the number of threads.
  std::size_t findPending();
  std::size_t pendingThreads() const { return threads.size() - next; }
  std::size_t doneThreads() const { return next; }
  std::size_t totalThreads() const { return threads.size(); }

  // Indexes the thread lists found pending, or else the next few pending
  // threads, in one transaction; false once nothing was left to do. Throws
  // SQLite::SQLiteException as the index does (a full disk, say); what the
  // failed step was indexing is then still pending.
  bool step();

 private:
  SearchIndex& index;
  BoardOf boardOf;
  std::vector<BoardAddress> lists;
  std::vector<PendingThread> threads;
  std::size_t next = 0;
};

}  // namespace BBS::Search
