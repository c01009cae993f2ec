// Any bytes as a board's "subject.txt": reading the thread list and finding a
// thread's key by the titles read must neither crash nor read or write out of
// bounds, and the threads counted on the bytes beforehand must be exactly the
// records read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bbs/list_maker/ThreadLineCounter.h"
#include "bbs/list_maker/ThreadListMaker.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  fuzzWriteFile("subject.txt", data, size);
  const auto threads = BBS::ListMaker::ThreadListMaker().readList("subject.txt");
  if (BBS::ListMaker::countThreadLines("subject.txt") != threads.size()) std::abort();
  BBS::ListMaker::ThreadListMaker maker;
  if (!threads.empty()) {
    maker.findThreadKey("subject.txt", threads.front().title);
    maker.findThreadKey("subject.txt", threads.back().title);
  }
  maker.findThreadKey("subject.txt", "(");
  return 0;
}
