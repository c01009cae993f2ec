// Any bytes as a board's "subject.txt": reading the thread list and finding a
// thread's key by the titles read must neither crash nor read or write out of
// bounds.
#include <cstddef>
#include <cstdint>

#include "bbs/ThreadListMaker.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  fuzzWriteFile("subject.txt", data, size);
  const auto threads = BBS::ListMaker::ThreadListMaker().readList("subject.txt");
  BBS::ListMaker::ThreadListMaker maker;
  if (!threads.empty()) {
    maker.findThreadKey("subject.txt", threads.front().title);
    maker.findThreadKey("subject.txt", threads.back().title);
  }
  maker.findThreadKey("subject.txt", "(");
  return 0;
}
