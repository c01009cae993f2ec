/*
 * Cuts a translated page into blocks at the marks that start its link targets. splitPage first
 * narrows the page to the inside of its body, then walks from mark to mark, and its add step fills
 * in each block's number, pieces and measures. Blocks have to be added in page order, because one
 * that is no message takes the number of the message before it.
 */
#include "bbs/coe/PageBlocks.h"

#include <string_view>

#include "bbs/coe/Translator.h"
#include "bbs/text/MarkupSearch.h"

namespace BBS::Coe {

namespace {

constexpr auto none = std::wstring_view::npos;

bool blank(std::wstring_view text) {
  return text.find_first_not_of(L" \t\r\n") == none;
}

// The message number an anchor names; 0 when it is no number.
std::size_t numberOf(std::wstring_view anchor) {
  // Nine digits fit in 32 bits, so the sum below cannot overflow. "12" gives 12, while "new",
  // "12-15" and "0" give 0 and so count as no message.
  if (anchor.empty() || anchor.size() > 9) return 0;
  std::size_t number = 0;
  for (const wchar_t c : anchor) {
    if (c < L'0' || c > L'9') return 0;
    number = number * 10 + static_cast<std::size_t>(c - L'0');
  }
  return number;
}

}  // namespace

// Starts again from zero, so it can be repeated after the pieces or their measures change.
void measureBlock(PageBlock& block) {
  block.lineBreaks = 0;
  block.textUnits = 0;
  for (const MarkupPiece& piece : block.pieces) {
    block.lineBreaks += piece.lineBreaks;
    block.textUnits += piece.textUnits;
  }
}

std::vector<PageBlock> splitPage(const wxString& page, std::size_t maxPieceCharacters) {
  const std::wstring_view text(page.wx_str(), page.length());
  const std::wstring_view messageStart = Translator::messageStart;
  std::size_t begin = 0;
  std::size_t end = text.size();
  if (const std::size_t body = findMarkup(text, L"<body"); body != none) {
    const std::size_t bodyTagEnd = text.find(L'>', body);
    // A body tag that is not closed leaves nothing to split, and the result is then empty.
    begin = bodyTagEnd == none ? text.size() : bodyTagEnd + 1;
    const std::size_t bodyEnd = findMarkup(text, L"</body>", begin);
    if (bodyEnd != none) end = bodyEnd;
  }

  std::vector<PageBlock> blocks;
  std::size_t lastMessage = 0;
  auto add = [&](std::size_t from, std::size_t to, std::wstring_view anchor) {
    const std::wstring_view markup = text.substr(from, to - from);
    if (blank(markup)) return;
    PageBlock block;
    block.markup.assign(markup);
    block.anchor.assign(anchor);
    if (const std::size_t number = numberOf(anchor); number > 0) {
      lastMessage = number;
      block.isMessage = true;
    }
    // A "new" block between messages 11 and 12 gets 11 here and keeps isMessage false.
    block.message = lastMessage;
    // The markup ends up in one place only: in the cut pieces, moved into a single piece, or, with
    // a length of 0, left in the block with no pieces and measures of 0.
    if (maxPieceCharacters > 0 && block.markup.length() > maxPieceCharacters) {
      block.pieces = cutMarkup(block.markup, maxPieceCharacters);
      block.markup.clear();
    } else if (maxPieceCharacters > 0) {
      block.pieces.resize(1);
      block.pieces[0].markup = std::move(block.markup);
      measurePiece(block.pieces[0]);
    }
    measureBlock(block);
    blocks.push_back(std::move(block));
  };

  // The view is cut at its end but still starts at 0, so positions found in it hold for text too,
  // and marks behind the body's end are not seen.
  std::size_t at = findMarkup(text.substr(0, end), messageStart, begin);
  add(begin, at == none ? end : at, {});
  while (at != none) {
    const std::size_t nameStart = at + messageStart.size();
    const std::size_t nameEnd = text.find(L'"', nameStart);
    const std::size_t next =
        findMarkup(text.substr(0, end), messageStart, at + messageStart.size());
    const std::size_t blockEnd = next == none ? end : next;
    // A name whose closing quote is missing or lies beyond the block is taken as empty, so the
    // block is kept but is no message.
    const std::wstring_view anchor = nameEnd == none || nameEnd > blockEnd
                                         ? std::wstring_view()
                                         : text.substr(nameStart, nameEnd - nameStart);
    add(at, blockEnd, anchor);
    at = next;
  }
  return blocks;
}

}  // namespace BBS::Coe
