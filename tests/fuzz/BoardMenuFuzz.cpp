// Any bytes as a board menu of today's form: making "2ch.brd" from them must
// neither crash nor read or write out of bounds, every board in the file must
// have an address that may name a request and a folder, and the file made
// must always load again.
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bbs/address/BoardAddress.h"
#include "bbs/list_maker/board_list/BoardListMaker.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  fuzzWriteFile("BoardList.htm", data, size);
  BBS::ListMaker::BoardListMaker().makeList("2ch.brd");
  wxXmlDocument document;
  if (!document.Load("2ch.brd", "UTF-8")) std::abort();
  for (const auto& category : BBS::ListMaker::BoardListMaker().readList("2ch.brd")) {
    // A page of the old form keeps its addresses as written.
    for (std::size_t i = 1; i < category.size(); ++i) {
      const wxString& url = category[i].url;
      if (url.StartsWith("https://") && !BBS::BoardAddress::fromUrl(url)) std::abort();
    }
  }
  return 0;
}
