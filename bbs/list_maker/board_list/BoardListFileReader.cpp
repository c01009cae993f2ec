#include "bbs/list_maker/board_list/BoardListFileReader.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace BBS::ListMaker {

namespace {

// The most the parser takes in one call: its lengths are int.
constexpr std::size_t maxPieceBytes = 1u << 30;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

struct Reading {
  BoardList categories;
  int depth = 0;  // of the element being read; the root is 1
};

// The value of the attribute at index (names and values alternate in
// attributes, which ends with a null); empty when there are fewer.
wxString attributeAt(const XML_Char** attributes, int index) {
  for (int i = 0; i <= index; ++i) {
    if (attributes[2 * i] == nullptr) return wxString();
  }
  return wxString::FromUTF8(attributes[2 * index + 1]);
}

void XMLCALL elementStarts(void* data, const XML_Char*, const XML_Char** attributes) {
  Reading& reading = *static_cast<Reading*>(data);
  ++reading.depth;
  if (reading.depth == 2) {
    reading.categories.emplace_back();
    reading.categories.back().push_back({wxString(), attributeAt(attributes, 0), wxString()});
  } else if (reading.depth == 3) {
    reading.categories.back().push_back(
        {attributeAt(attributes, 0), attributeAt(attributes, 1), attributeAt(attributes, 2)});
  }
}

void XMLCALL elementEnds(void* data, const XML_Char*) { --static_cast<Reading*>(data)->depth; }

}  // namespace

bool appendBoardListFile(const wxString& path, BoardList& list) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.fn_str(), "rb"));
  if (!file) return false;
  const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) return false;
  Reading reading;
  XML_SetUserData(parser.get(), &reading);
  XML_SetElementHandler(parser.get(), elementStarts, elementEnds);
  // The whole file in one piece, read straight into the parser's buffer, so
  // that every tag is read once; one byte more than its size, so that the
  // first read also finds the end.
  long size = -1;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
  std::rewind(file.get());
  const std::size_t piece =
      size < 0 ? 64 * 1024 : std::min(static_cast<std::size_t>(size) + 1, maxPieceBytes);
  for (;;) {
    void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(piece));
    if (buffer == nullptr) return false;
    const std::size_t got = std::fread(buffer, 1, piece, file.get());
    if (std::ferror(file.get())) return false;
    const bool last = got < piece;
    if (XML_ParseBuffer(parser.get(), static_cast<int>(got), last) != XML_STATUS_OK) return false;
    if (last) break;
  }
  for (auto& category : reading.categories) list.push_back(std::move(category));
  return true;
}

}  // namespace BBS::ListMaker
