// Any bytes as a stored "2ch.brd": reading it and looking a board up in it
// must neither crash nor read or write out of bounds, and the one-pass reader
// must give what the toolkit's XML document gives. The toolkit also reads a
// file that declares an encoding the parser does not know, through a byte
// table of its own; the program writes UTF-8 only, and there alone the two
// may differ.
#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bbs/list_maker/board_list/BoardListFileReader.h"
#include "bbs/list_maker/board_list/BoardListMaker.h"
#include "fuzz/FuzzSupport.h"
#include "support/BoardListXmlOracle.h"

namespace {

bool same(const BBS::ListMaker::BoardList& a, const BBS::ListMaker::BoardList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (std::size_t j = 0; j < a[i].size(); ++j) {
      if (a[i][j].url != b[i][j].url || a[i][j].name != b[i][j].name || a[i][j].id != b[i][j].id) {
        return false;
      }
    }
  }
  return true;
}

bool declaresAnEncodingTheParserDoesNotKnow(const uint8_t* data, size_t size) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_Parse(parser, reinterpret_cast<const char*>(data), static_cast<int>(size), 1);
  const bool unknown = XML_GetErrorCode(parser) == XML_ERROR_UNKNOWN_ENCODING;
  XML_ParserFree(parser);
  return unknown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  fuzzWriteFile("2ch.brd", data, size);
  BBS::ListMaker::BoardList read, throughToolkit;
  const bool wasRead = BBS::ListMaker::appendBoardListFile("2ch.brd", read);
  const bool wasLoaded = appendBoardListThroughToolkit("2ch.brd", throughToolkit);
  if ((wasRead != wasLoaded || !same(read, throughToolkit)) &&
      !declaresAnEncodingTheParserDoesNotKnow(data, size)) {
    std::abort();
  }
  BBS::ListMaker::BoardListMaker maker;
  maker.readList("2ch.brd");
  maker.findBoardName("2ch.brd", "news");
  return 0;
}
