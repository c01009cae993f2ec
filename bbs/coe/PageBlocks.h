#pragma once
// A translated page taken apart into the blocks a view lays out one by one:
// the part before the first message (the title's heading), each message, and
// the line before the first new message. Each block starts with its link
// target, as the translator writes it, so a block is a fragment the toolkit
// lays out alone and a link to it still names it. A block longer than a
// piece (see MarkupPieces) is laid out in pieces by the view.

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

#include "bbs/coe/MarkupPieces.h"

namespace BBS::Coe {

struct PageBlock {
  // The fragment, without the page's head or body tags; empty once it is
  // cut into pieces.
  std::wstring markup;
  // The link target the block starts with ("12", "new"); empty for the part
  // before the first message.
  std::wstring anchor;
  // The number of the message the block is, or, for a block that is no
  // message, of the message before it (0 before the first).
  std::size_t message = 0;
  bool isMessage = false;
  // The markup again, cut into pieces when splitPage was given a length
  // (one piece otherwise), each measured.
  std::vector<MarkupPiece> pieces;
  // The pieces' measures added up, from which the block's height is
  // estimated before it is looked at.
  int lineBreaks = 0;
  std::size_t textUnits = 0;
};

// The longest piece a thread view lays out in one go, in characters of
// markup: a piece this long takes a millisecond or two.
inline constexpr std::size_t viewPieceCharacters = 4096;
// A page longer than this, in characters, is taken apart before it reaches
// the GUI thread, where doing so would hold the events up.
inline constexpr std::size_t longPageCharacters = 16 * 1024;

// Adds up block's pieces' measures into its own.
void measureBlock(PageBlock& block);

// The blocks of page in order. A page without a body is one block; blocks
// holding nothing but white space are left out. With maxPieceCharacters,
// each block is also cut into pieces no longer than that (see cutMarkup);
// the work grows with the page, so a worker does it, not the GUI thread.
std::vector<PageBlock> splitPage(const wxString& page, std::size_t maxPieceCharacters = 0);

}  // namespace BBS::Coe
