#pragma once
// The names the boards the program has met go by, by address: the board
// list's names first, then the ones a reader's own board, a mark, a
// remembered tab or a link gave. And, for a board key, the board the latest
// board list gives it: a link may name a board on a server it has left.

#include <wx/string.h>

#include <map>
#include <optional>
#include <unordered_map>

#include "bbs/address/BoardAddress.h"

namespace BBS {

class BoardNames {
 public:
  // A board of the board list: its name replaces any other, and it is the
  // board of its key.
  void listed(const BoardAddress& board, const wxString& name);
  // A board named elsewhere: the name is kept only while none is known.
  void met(const BoardAddress& board, const wxString& name);

  // The board's name; empty when none is known.
  wxString nameOf(const BoardAddress& board) const;
  // The board the board list gives boardKey, if it gives one.
  std::optional<BoardAddress> listedWithKey(const wxString& boardKey) const;

  // The board lives at another address now: it keeps its name there.
  void rekeyBoard(const BoardAddress& from, const BoardAddress& to);

 private:
  std::unordered_map<BoardAddress, wxString> names;
  std::map<wxString, BoardAddress> listedByKey;
};

}  // namespace BBS
