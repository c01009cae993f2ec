#pragma once
// The boards found at a new address this run: by a redirect the board
// manager followed, or by comparing a board list with the one before it.
// Each move is followed once, whichever way it was found first.

#include <wx/string.h>

#include <functional>
#include <map>
#include <optional>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/BoardMove.h"
#include "bbs/list_maker/board_list/BoardInfo.h"

class ksBoardMoves {
 public:
  // moved is called for every move not known before, once it is recorded.
  explicit ksBoardMoves(std::function<void(const BBS::BoardMove&)> moved);

  // Records move, unless the board already lives at its new address.
  void follow(const BBS::BoardMove& move);
  // Follows the boards that boards names on another server than the list
  // before it did. A list that came back empty is a failed fetch, which
  // tells nothing of where the boards are.
  void boardListArrived(const BBS::ListMaker::BoardList& boards);
  // Where board lives now: its address after the moves followed.
  BBS::BoardAddress currentAddress(const BBS::BoardAddress& board) const;

  // What the main window shows of move: "板が移転しました: OLD → NEW".
  static wxString notice(const BBS::BoardMove& move);

 private:
  std::function<void(const BBS::BoardMove&)> boardMoved;
  // The board list the reader saw last, to find the boards the next one
  // names on another server.
  std::optional<BBS::ListMaker::BoardList> lastBoardList;
  // Old address -> new, for every move followed.
  std::map<BBS::BoardAddress, BBS::BoardAddress> movedBoards;
};
