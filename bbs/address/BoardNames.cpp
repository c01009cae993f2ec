/*
 * Keeps board names by full address, and beside them an index from board key to the address last
 * listed with it. Boards that were only met get a name but no index entry.
 */
#include "bbs/address/BoardNames.h"

namespace BBS {

void BoardNames::listed(const BoardAddress& board, const wxString& name) {
  if (board.empty()) return;
  names[board] = name;
  listedByKey[board.boardKey()] = board;
}

void BoardNames::met(const BoardAddress& board, const wxString& name) {
  if (board.empty() || name.empty()) return;
  // emplace leaves an existing entry as it is, so a met name never replaces a listed one.
  names.emplace(board, name);
}

wxString BoardNames::nameOf(const BoardAddress& board) const {
  const auto found = names.find(board);
  return found == names.end() ? wxString() : found->second;
}

std::optional<BoardAddress> BoardNames::listedWithKey(const wxString& boardKey) const {
  const auto found = listedByKey.find(boardKey);
  if (found == listedByKey.end()) return std::nullopt;
  return found->second;
}

void BoardNames::rekeyBoard(const BoardAddress& from, const BoardAddress& to) {
  if (from == to) return;
  if (const auto found = names.find(from); found != names.end()) {
    // Copied first, since erase destroys the string found points to.
    const wxString name = found->second;
    names.erase(found);
    names[to] = name;
  }
  const auto listed = listedByKey.find(from.boardKey());
  // The key may by now belong to a board on another server, whose entry must stay.
  if (listed != listedByKey.end() && listed->second == from) {
    listedByKey.erase(listed);
    listedByKey[to.boardKey()] = to;
  }
}

}  // namespace BBS
