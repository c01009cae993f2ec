/*
 * Runs expat once over the whole file without building a tree, and measures nesting and piece
 * lengths in the handlers. They share one Walk through the parser's user data; the first breach
 * stores its message there and stops the parser. The stored message is looked at before the
 * parser's own status, because a stop also ends the parse with an error.
 */
#include "config/xml/XmlShape.h"

#include <expat.h>
#include "app/Translate.h"

#include <climits>
#include <memory>

namespace Config {

namespace {

struct ParserFree {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

struct Walk {
  XML_Parser parser = nullptr;
  XmlShapeLimits limits;
  int depth = 0;
  std::size_t textRun = 0;
  wxString problem;

  // expat may still call a handler or two after being stopped, so only the first reason is kept.
  void stop(const wxString& why) {
    if (problem.empty()) problem = why;
    XML_StopParser(parser, XML_FALSE);
  }
  // The byte count is that of the current event, for a start tag the whole tag with its
  // attributes.
  void checkPiece() {
    if (static_cast<std::size_t>(XML_GetCurrentByteCount(parser)) > limits.maxPieceBytes) {
      stop(wxString::Format(
          tr("%zu バイトを超える値があります。"),
          limits.maxPieceBytes));
    }
  }
};

Walk& walkOf(void* data) { return *static_cast<Walk*>(data); }

void XMLCALL elementStarts(void* data, const XML_Char*, const XML_Char**) {
  Walk& walk = walkOf(data);
  walk.textRun = 0;
  walk.checkPiece();
  // The root makes the depth 1, so with a limit of 32 the 33rd level stops the parse.
  if (++walk.depth > walk.limits.maxDepth) {
    walk.stop(wxString::Format(
        tr("要素の入れ子が %d 段を超えています。"),
        walk.limits.maxDepth));
  }
}

void XMLCALL elementEnds(void* data, const XML_Char*) {
  Walk& walk = walkOf(data);
  walk.textRun = 0;
  --walk.depth;
}

void XMLCALL text(void* data, const XML_Char*, int length) {
  Walk& walk = walkOf(data);
  // expat may deliver one run of text in several calls, so the lengths are added up until the next
  // tag. A comment in between does not reset the sum.
  walk.textRun += static_cast<std::size_t>(length);
  if (walk.textRun > walk.limits.maxPieceBytes) {
    walk.stop(wxString::Format(
        tr("%zu バイトを超える値があります。"),
        walk.limits.maxPieceBytes));
  }
}

void XMLCALL comment(void* data, const XML_Char*) { walkOf(data).checkPiece(); }

void XMLCALL instruction(void* data, const XML_Char*, const XML_Char*) {
  walkOf(data).checkPiece();
}

}  // namespace

wxString xmlShapeProblem(std::string_view bytes, const XmlShapeLimits& limits) {
  // XML_Parse() takes the length as an int, and the cast below would cut a larger one.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    return tr("ファイルが大きすぎます。");
  }
  const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
  if (!parser) return tr("ファイルを読み込めません。");
  Walk walk;
  walk.parser = parser.get();
  walk.limits = limits;
  XML_SetUserData(parser.get(), &walk);
  XML_SetElementHandler(parser.get(), elementStarts, elementEnds);
  XML_SetCharacterDataHandler(parser.get(), text);
  XML_SetCommentHandler(parser.get(), comment);
  XML_SetProcessingInstructionHandler(parser.get(), instruction);
  // One call with everything: the parser then reads each piece once.
  const XML_Status status =
      XML_Parse(parser.get(), bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  if (!walk.problem.empty()) return walk.problem;
  if (status != XML_STATUS_OK) {
    return tr("XML として読めません。") + " (" +
           wxString::FromUTF8(XML_ErrorString(XML_GetErrorCode(parser.get()))) +
           wxString::Format(", %lu:%lu)", XML_GetCurrentLineNumber(parser.get()),
                            XML_GetCurrentColumnNumber(parser.get()));
  }
  return {};
}

}  // namespace Config
