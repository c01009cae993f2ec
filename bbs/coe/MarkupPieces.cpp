/*
 * Cuts long markup into pieces that each open and close their own tags. cutMarkup walks the text
 * once, stepping over tags and references whole, and keeps a list of open tags and the latest
 * places after a line break and after a space. When a piece is full it picks one of these places,
 * finishes the piece and goes on from there. measurePiece then counts each piece's breaks and
 * width, including the tags' effect but not their characters.
 */
#include "bbs/coe/MarkupPieces.h"

#include <string>
#include <string_view>

namespace BBS::Coe {

namespace {

constexpr auto none = std::wstring_view::npos;

wchar_t lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// The tag's name in lower case ("font", "/font", "br").
std::wstring tagName(std::wstring_view tag) {
  std::wstring name;
  for (std::size_t i = 1; i < tag.size(); ++i) {
    const wchar_t c = tag[i];
    if (c == L' ' || c == L'>' || c == L'\t' || c == L'\n' || c == L'\r') break;
    name += lower(c);
  }
  return name;
}

// The text is a view into the markup being cut; it is kept with its attributes so that a colour or
// link can be opened again as written.
struct OpenTag {
  std::wstring name;
  std::wstring_view text;  // the whole opening tag
};

// A place to cut, with the tags open there; the list must be the one of that place, not of where
// the walk has got to since.
struct Cut {
  std::size_t at = 0;
  std::vector<OpenTag> open;
  MarkupPiece::Join join = MarkupPiece::Join::none;
  bool found = false;
};

}  // namespace

void measurePiece(MarkupPiece& piece) {
  piece.lineBreaks = 0;
  piece.textUnits = 0;
  const std::wstring_view text(piece.markup);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t tag = text.find(L'<', at);
    const std::size_t end = tag == none ? text.size() : tag;
    // A reference is not resolved here, so "&amp;" counts five units.
    for (std::size_t i = at; i < end; ++i) piece.textUnits += text[i] >= 0x1100 ? 2 : 1;
    if (tag == none) break;
    const std::size_t tagEnd = text.find(L'>', tag);
    if (tagEnd == none) break;
    const std::wstring name = tagName(text.substr(tag, tagEnd + 1 - tag));
    if (name == L"br" || name == L"hr") ++piece.lineBreaks;
    at = tagEnd + 1;
  }
}

std::vector<MarkupPiece> cutMarkup(std::wstring_view markup, std::size_t maxCharacters) {
  // A limit of 0 means no cutting.
  if (markup.size() <= maxCharacters || maxCharacters == 0) {
    std::vector<MarkupPiece> whole(1);
    whole[0].markup = markup;
    measurePiece(whole[0]);
    return whole;
  }
  const std::wstring_view text = markup;

  std::vector<MarkupPiece> pieces;
  std::vector<OpenTag> open;
  std::size_t pieceStart = 0;
  std::vector<OpenTag> openAtStart;
  MarkupPiece::Join joinAtStart = MarkupPiece::Join::none;
  Cut afterLine, afterSpace;

  auto finish = [&](const Cut& cut) {
    MarkupPiece piece;
    // A cut's join describes the piece after it, so it is held back until that piece is finished.
    piece.join = joinAtStart;
    for (const OpenTag& tag : openAtStart) piece.markup.append(tag.text.data(), tag.text.size());
    piece.markup.append(text.data() + pieceStart, cut.at - pieceStart);
    // Closes in reverse order, the innermost tag first, so that the tags nest.
    for (auto tag = cut.open.rbegin(); tag != cut.open.rend(); ++tag) {
      piece.markup += L"</" + tag->name + L">";
    }
    measurePiece(piece);
    pieces.push_back(std::move(piece));
    pieceStart = cut.at;
    openAtStart = cut.open;
    joinAtStart = cut.join;
    // Places before the new start must not be chosen again, or the walk would not move on.
    afterLine.found = false;
    afterSpace.found = false;
  };

  std::size_t at = 0;
  while (at < text.size()) {
    if (at - pieceStart >= maxCharacters) {
      // The latest good place in the second half of the piece; failing
      // that, here.
      const std::size_t half = pieceStart + maxCharacters / 2;
      // With a limit of 1000 and a start of 0, a line break at 500 or later wins, even over a
      // later space; a break at 300 is passed over, as it would leave a short piece.
      Cut here{at, open, MarkupPiece::Join::none, true};
      const Cut& cut = afterLine.found && afterLine.at >= half    ? afterLine
                       : afterSpace.found && afterSpace.at >= half ? afterSpace
                                                                   : here;
      const Cut chosen = cut;
      finish(chosen);
      // Goes back to the cut, so the text after it is walked again as part of the next piece.
      at = chosen.at;
      open = chosen.open;
      continue;
    }
    const wchar_t c = text[at];
    if (c == L'<') {
      const std::size_t end = text.find(L'>', at);
      if (end == none) {
        // A tag without an end leaves the rest uncut, in the last piece.
        at = text.size();
        break;
      }
      const std::wstring_view tag = text.substr(at, end + 1 - at);
      const std::wstring name = tagName(tag);
      at = end + 1;
      if (name == L"br" || name == L"hr") {
        afterLine = {at, open, MarkupPiece::Join::lineBreak, true};
      } else if (!name.empty() && name[0] == L'/') {
        const std::wstring closed = name.substr(1);
        // Removes the innermost open tag of that name; a closing tag that matches none changes
        // nothing.
        for (std::size_t i = open.size(); i-- > 0;) {
          if (open[i].name == closed) {
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
            break;
          }
        }
      } else if (name == L"a" || name == L"b" || name == L"font" || name == L"small" ||
                 name == L"i" || name == L"u") {
        open.push_back({name, tag});
      }
      continue;
    }
    if (c == L'&') {
      const std::size_t end = text.find(L';', at);
      // A semicolon more than ten characters away does not belong to this "&", which is then
      // passed as a single character.
      at = end == none || end - at > 10 ? at + 1 : end + 1;
      continue;
    }
    ++at;
    if (c == L' ') afterSpace = {at, open, MarkupPiece::Join::space, true};
  }
  finish({text.size(), open, MarkupPiece::Join::none, true});
  return pieces;
}

}  // namespace BBS::Coe
