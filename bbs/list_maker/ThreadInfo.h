#pragma once
// One thread of a board's thread list: one field per column of the list.

#include <wx/string.h>

#include "bbs/thread_state/ThreadState.h"

namespace BBS::ListMaker {

struct ThreadInfo {
  ThreadInfo() = default;
  ThreadInfo(const ThreadInfo&) = default;
  ThreadInfo& operator=(const ThreadInfo&) = default;
  // The toolkit's string has no move constructor; swapping lets a growing
  // list move its records instead of copying every string.
  ThreadInfo(ThreadInfo&& other) noexcept { swap(other); }
  ThreadInfo& operator=(ThreadInfo&& other) noexcept {
    swap(other);
    return *this;
  }
  void swap(ThreadInfo& other) noexcept {
    title.swap(other.title);
    count.swap(other.count);
    lastFetched.swap(other.lastFetched);
    lastPost.swap(other.lastPost);
    newCount.swap(other.newCount);
    newTime.swap(other.newTime);
    momentum.swap(other.momentum);
    key.swap(other.key);
    state.swap(other.state);
  }

  wxString title;  // with the space that precedes "(" in subject.txt kept
  wxString count;  // the number of messages, as the digits in the file
  wxString lastFetched;
  wxString lastPost;
  wxString newCount;
  wxString newTime;
  wxString momentum;
  // The number of the thread's dat file as its line gives it (empty when the
  // line has none): titles repeat within a board, keys do not.
  wxString key;
  // The board's record of the thread (read is false when it has none); the
  // list shows its columns from it.
  ThreadState state;
};

}  // namespace BBS::ListMaker
