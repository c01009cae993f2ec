#pragma once
// Writes a board's sample threads: made-up messages in the service's dat
// layout, with names, mails, dates with IDs, bodies split by " <br> ", reply
// anchors in the service's own form and web addresses of every kind the
// program colours. The same board always gets the same threads.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample_service/SampleBoards.h"

namespace SampleService {

struct SampleThread {
  std::string key;                 // ten digits: the time the thread was started
  std::string title;               // UTF-8
  std::vector<std::string> lines;  // the dat lines, UTF-8, without line ends
  std::int64_t lastPostTime = 0;   // seconds since 1970, UTC
};

// The board's threads in the order of its thread list: the latest post first.
// The first board's first thread has exactly 1,000 messages.
std::vector<SampleThread> makeSampleThreads(const SampleBoard& board, int boardIndex);

}  // namespace SampleService
