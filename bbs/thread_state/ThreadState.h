#pragma once
// What the program knows of one thread beside the service's list: kept per
// board in the thread-state record of its log index, for the threads the
// reader has read. Times are Unix seconds, 0 for never.

#include <wx/string.h>

#include <cstdint>
#include <utility>

namespace BBS {

struct ThreadState {
  // False for a thread never read: the record has nothing of it.
  bool read = false;
  std::int64_t storedMessages = 0;
  std::int64_t lastFetched = 0;
  std::int64_t lastRead = 0;
  // The thread's count as the board's list last showed it.
  std::int64_t listCount = 0;
  // When the list first showed more messages than are stored; 0 while it
  // shows none.
  std::int64_t newSince = 0;
  // The date field of the last stored message, as the service wrote it.
  wxString lastPost;

  // The toolkit's string has no move constructor: swapping spares a copy.
  void swap(ThreadState& other) noexcept {
    std::swap(read, other.read);
    std::swap(storedMessages, other.storedMessages);
    std::swap(lastFetched, other.lastFetched);
    std::swap(lastRead, other.lastRead);
    std::swap(listCount, other.listCount);
    std::swap(newSince, other.newSince);
    lastPost.swap(other.lastPost);
  }

  // Messages the list shows beyond those stored (0 when none or not read).
  std::int64_t newMessages() const {
    return read && listCount > storedMessages ? listCount - storedMessages : 0;
  }
};

}  // namespace BBS
