// Any bytes as the history and the favourites: loading them must neither
// crash nor read or write out of bounds, and once a mark with a title of
// any characters is added, the file written is read again without a
// problem and with that mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bbs/marks/Favourites.h"
#include "bbs/marks/History.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The first bytes (up to 64) as a title, each byte a character.
wxString titleOf(const uint8_t* data, size_t size) {
  wxString title;
  for (size_t i = 0; i < size && i < 64; ++i) title += wxUniChar(static_cast<unsigned>(data[i]));
  return title;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  using namespace BBS::Marks;
  ThreadMark mark;
  mark.thread = BBS::ThreadAddress(
      BBS::BoardAddress(BBS::BoardAddress::Scheme::https, "news.example.net", "news"),
      "1700000000");
  mark.boardName = titleOf(data, size);
  mark.title = titleOf(data, size);
  mark.time = 1700000000;
  for (const char* path : {".history.xml", ".favourites.xml"}) {
    fuzzRemoveBrokenCopies(path);
    fuzzWriteFile(path, data, size);
  }
  {
    History history(".history.xml");
    history.takeProblems();
    history.add(mark);
    if (!history.takeProblems().empty()) std::abort();
    History again(".history.xml");
    if (!again.takeProblems().empty() || again.entries().empty()) std::abort();
    if (!again.entries().front().sameThread(mark)) std::abort();
  }
  {
    Favourites favourites(".favourites.xml");
    favourites.takeProblems();
    favourites.add(mark);
    if (!favourites.takeProblems().empty()) std::abort();
    Favourites again(".favourites.xml");
    if (!again.takeProblems().empty() || !again.contains(mark)) std::abort();
  }
  return 0;
}
