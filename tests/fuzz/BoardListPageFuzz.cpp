// Any bytes as the lines of a board-list page after its start marker: making
// "2ch.brd" from them must neither crash nor read or write out of bounds, and
// the file made must always load again.
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bbs/list_maker/board_list/BoardListMaker.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  // "<A HREF=http://info.2ch.net/guide/>2ch総合案内</A>" in Shift_JIS.
  std::string page = "<A HREF=http://info.2ch.net/guide/>2ch\x91\x8d\x8d\x87\x88\xc4\x93\xe0</A>\n";
  page.append(reinterpret_cast<const char*>(data), size);
  fuzzWriteFile("BoardList.htm", reinterpret_cast<const uint8_t*>(page.data()), page.size());
  BBS::ListMaker::BoardListMaker().makeList("2ch.brd");
  wxXmlDocument document;
  if (!document.Load("2ch.brd", "UTF-8")) std::abort();
  BBS::ListMaker::BoardListMaker().readList("2ch.brd");
  return 0;
}
