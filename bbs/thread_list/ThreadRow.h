#pragma once
// One thread as a board's thread list shows it: the line of the board's
// list, read into numbers where a column sorts by them, with the board's
// record of the thread.

#include <wx/string.h>

#include <cstdint>
#include <utility>

#include "bbs/address/ThreadAddress.h"
#include "bbs/list_maker/ThreadInfo.h"
#include "bbs/thread_state/ThreadState.h"

namespace BBS {

struct ThreadRow {
  ThreadRow() = default;
  ThreadRow(const ThreadRow&) = default;
  ThreadRow& operator=(const ThreadRow&) = default;
  // The toolkit's string has no move constructor; swapping lets a list of
  // rows be filled and handed on without copying every string.
  ThreadRow(ThreadRow&& other) noexcept { swap(other); }
  ThreadRow& operator=(ThreadRow&& other) noexcept {
    swap(other);
    return *this;
  }
  void swap(ThreadRow& other) noexcept {
    title.swap(other.title);
    count.swap(other.count);
    thread.swap(other.thread);
    std::swap(messages, other.messages);
    state.swap(other.state);
    std::swap(momentum, other.momentum);
  }

  wxString title;
  wxString count;
  // Its key is empty when the thread's line gave none.
  ThreadAddress thread;
  // The count as a number, -1 when the list gave none.
  std::int64_t messages = -1;
  // The board's record of the thread; read is false when there is none.
  ThreadState state;
  // Messages per day since the thread was made, negative when unknown.
  double momentum = -1;

  // The row of a thread-list line of board at now (Unix seconds); the
  // line's title, count and record are taken over.
  static ThreadRow fromListLine(ListMaker::ThreadInfo& thread, const BoardAddress& board,
                                std::int64_t now);
};

}  // namespace BBS
