#include "bbs/thread_list/ThreadRow.h"

#include "bbs/thread_state/ThreadMomentum.h"

namespace BBS {

ThreadRow ThreadRow::fromListLine(ListMaker::ThreadInfo& thread, const BoardAddress& board,
                                  std::int64_t now) {
  ThreadRow row;
  row.title.swap(thread.title);
  row.count.swap(thread.count);
  // The key the line gave: titles repeat within a board, keys do not.
  row.thread = ThreadAddress(board, thread.key);
  unsigned long long messages = 0;
  if (row.count.ToULongLong(&messages)) row.messages = static_cast<std::int64_t>(messages);
  row.state.swap(thread.state);
  row.momentum = ThreadMomentum::perDay(thread.key, row.messages, now);
  return row;
}

}  // namespace BBS
