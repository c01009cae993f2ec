#pragma once
// What a thread request learnt besides the title and page: how many messages
// the page shows, how many of them are new since the thread was last read,
// and whether the page is the stored copy shown because the download failed.

#include <cstddef>
#include <ctime>

namespace BBS {

struct ThreadDetails {
  std::size_t messageCount = 0;
  // Messages that arrived with this download; 0 on a first read.
  std::size_t newMessages = 0;
  // The number of the first of them, 0 when there is none.
  std::size_t firstNewMessage = 0;
  // The download failed and the page is the copy stored earlier.
  bool storedCopy = false;
  // When the stored copy was written (fetched), for a stored copy.
  std::time_t storedAt = 0;
  // The service's copy replaced a stored one that held more messages: how
  // many that one held; 0 when it did not.
  std::size_t shorterThanStored = 0;
};

}  // namespace BBS
