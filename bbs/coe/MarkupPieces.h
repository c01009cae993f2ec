#pragma once
// A block of page markup too long to lay out within one slice of the GUI
// thread's time, cut into pieces that the view lays out one by one. The
// toolkit's parser measures every word it makes, so a message of thousands
// of short words takes longer than the reader may wait. A piece ends, where
// it can, after a line break, else after a space, and the markup open at a
// cut (colours, sizes, a link) is closed at the end of one piece and opened
// again at the start of the next, so each piece is whole markup that looks
// as the block did.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BBS::Coe {

struct MarkupPiece {
  // How the piece's text follows the text of the piece before it.
  enum class Join { none, space, lineBreak };
  std::wstring markup;
  Join join = Join::none;
  // Its line breaks and the width of its text in half-width characters
  // (a wide character counts two), from which a height is estimated.
  int lineBreaks = 0;
  std::size_t textUnits = 0;
};

// Measures piece's markup into its lineBreaks and textUnits.
void measurePiece(MarkupPiece& piece);

// markup cut into pieces of at most about maxCharacters characters (a tag or
// a character reference is never cut, and the tags opened again add a few);
// one piece, the markup itself, when it is not longer.
std::vector<MarkupPiece> cutMarkup(std::wstring_view markup, std::size_t maxCharacters);

}  // namespace BBS::Coe
