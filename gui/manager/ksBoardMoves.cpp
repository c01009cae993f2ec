#include "gui/manager/ksBoardMoves.h"

#include <utility>

#include "bbs/list_maker/board_list/BoardListMoves.h"

ksBoardMoves::ksBoardMoves(std::function<void(const BBS::BoardMove&)> moved)
    : boardMoved(std::move(moved)) {}

void ksBoardMoves::follow(const BBS::BoardMove& move) {
  if (move.from == move.to || move.from.empty() || move.to.empty()) return;
  // Found once by a redirect, and again in the next board list.
  if (currentAddress(move.from) == move.to) return;
  movedBoards[move.from] = move.to;
  movedBoards.erase(move.to);
  boardMoved(move);
}

void ksBoardMoves::boardListArrived(const BBS::ListMaker::BoardList& boards) {
  if (boards.empty()) return;
  if (lastBoardList) {
    for (const BBS::BoardMove& move : BBS::ListMaker::boardMoves(*lastBoardList, boards)) {
      follow(move);
    }
  }
  lastBoardList = boards;
}

BBS::BoardAddress ksBoardMoves::currentAddress(const BBS::BoardAddress& board) const {
  BBS::BoardAddress now = board;
  // A board may move more than once in a run; a cycle ends where it began.
  for (std::size_t step = 0; step <= movedBoards.size(); ++step) {
    const auto found = movedBoards.find(now);
    if (found == movedBoards.end()) break;
    now = found->second;
  }
  return now;
}

wxString ksBoardMoves::notice(const BBS::BoardMove& move) {
  return wxString::FromUTF8("板が移転しました: ") + move.from.url() + wxString::FromUTF8(" → ") +
         move.to.url();
}
