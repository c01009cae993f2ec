// Any bytes as a stored "2ch.brd": reading it and looking a board up in it
// must neither crash nor read or write out of bounds.
#include <cstddef>
#include <cstdint>

#include "bbs/BoardListMaker.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  fuzzWriteFile("2ch.brd", data, size);
  BBS::ListMaker::BoardListMaker maker;
  maker.readList("2ch.brd");
  maker.findBoardName("2ch.brd", "news");
  return 0;
}
