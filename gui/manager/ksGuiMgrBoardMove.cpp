// What follows a board that lives at another address now: everything that
// names it by address, so that nothing goes on asking at the old one.
#include "bbs/marks/Favourites.h"
#include "bbs/marks/History.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksWindowOwner.h"

void ksGuiMgr::rekeyBoard(const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  if (from == to || from.empty() || to.empty()) return;
  names.rekeyBoard(from, to);
  history().rekeyBoard(from, to);
  favourites().rekeyBoard(from, to);
  owner->boardMoved(from, to);
  if (sessionSettings != nullptr) {
    Config::Session session = *sessionSettings->session();
    Config::rekeyBoard(session, from, to);
    sessionSettings->rememberSession(std::move(session));
  }
}

BBS::BoardAddress ksGuiMgr::currentAddress(const BBS::BoardAddress& board) const {
  BBS::BoardAddress now = board;
  // A board may move more than once in a run; a cycle ends where it began.
  for (std::size_t step = 0; step <= movedBoards.size(); ++step) {
    const auto found = movedBoards.find(now);
    if (found == movedBoards.end()) break;
    now = found->second;
  }
  return now;
}

void ksGuiMgr::followMove(const BBS::BoardMove& move) {
  if (move.from == move.to || move.from.empty() || move.to.empty()) return;
  // Found once by a redirect, and again in the next board list.
  if (currentAddress(move.from) == move.to) return;
  movedBoards[move.from] = move.to;
  movedBoards.erase(move.to);
  rekeyBoard(move.from, move.to);
  if (onBoardMoved) {
    onBoardMoved(wxString::FromUTF8("板が移転しました: ") + move.from.url() +
                 wxString::FromUTF8(" → ") + move.to.url());
  }
}
