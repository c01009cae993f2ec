/*
 * Collects what the index lacks and works it off in batches. findPending has to run first, as it
 * fills the two lists that step consumes: the pending thread lists together in one step, then the
 * threads in portions, with next marking how far it got. Calling findPending again starts the
 * count anew.
 */
#include "bbs/search/IndexCatchUp.h"

#include <algorithm>
#include <utility>

#include "bbs/LogFolder.h"
#include "bbs/address/ThreadAddress.h"

namespace BBS::Search {

IndexCatchUp::IndexCatchUp(SearchIndex& searchIndex, BoardOf boardOfKey)
    : index(searchIndex), boardOf(std::move(boardOfKey)) {}

std::size_t IndexCatchUp::findPending() {
  lists.clear();
  threads.clear();
  next = 0;
  std::vector<ThreadAddress> stored;
  const LogFolder& folder = index.logFolder();
  for (const wxString& boardKey : folder.storedBoardKeys()) {
    const std::optional<BoardAddress> board = boardOf(boardKey);
    // A board that gives another key than the folder's would have these threads filed under the
    // wrong address.
    if (!board || board->boardKey() != boardKey) continue;
    if (index.threadListPending(*board)) lists.push_back(*board);
    for (const wxString& threadKey : folder.storedThreadKeys(boardKey)) {
      stored.emplace_back(*board, threadKey);
    }
  }
  threads = index.pendingThreads(stored);
  return threads.size();
}

bool IndexCatchUp::step() {
  if (lists.empty() && next == threads.size()) return false;
  SearchIndex::Batch batch(index);
  if (!lists.empty()) {
    for (const BoardAddress& board : lists) index.indexThreadList(board);
    batch.commit();
    lists.clear();
    return true;
  }
  const std::size_t end = std::min(threads.size(), next + threadsPerStep);
  // With 40 threads pending, the steps end at 16, 32 and 40.
  for (std::size_t at = next; at < end; ++at) index.updateThread(threads[at].thread);
  batch.commit();
  // Moved on only after the commit, so that an exception leaves next where it was and the
  // following step takes the same threads again.
  next = end;
  return true;
}

}  // namespace BBS::Search
