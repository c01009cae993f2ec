/*
 * Moves marks from one board address to another in place and drops the duplicates this makes. One
 * template serves both kinds of mark, with small overloads to read, change and compare each. The
 * result tells the caller whether there is anything to save.
 */
#include "bbs/marks/ThreadMark.h"

#include <algorithm>

namespace BBS::Marks {

namespace {

const BoardAddress& boardOf(const BoardMark& mark) { return mark.board; }
const BoardAddress& boardOf(const ThreadMark& mark) { return mark.thread.board(); }
void moveTo(BoardMark& mark, const BoardAddress& to) { mark.board = to; }
void moveTo(ThreadMark& mark, const BoardAddress& to) { mark.thread = mark.thread.onBoard(to); }
bool same(const BoardMark& a, const BoardMark& b) { return a.sameBoard(b); }
bool same(const ThreadMark& a, const ThreadMark& b) { return a.sameThread(b); }

template <typename Mark>
bool rekey(std::vector<Mark>& marks, const BoardAddress& from, const BoardAddress& to) {
  // Otherwise every mark of the board would count as moved, and the caller would save for nothing.
  if (from == to) return false;
  bool moved = false;
  for (Mark& mark : marks) {
    if (boardOf(mark) != from) continue;
    moveTo(mark, to);
    moved = true;
  }
  if (!moved) return false;
  // Moving A to B turns A/1, B/1, A/2 into B/1, B/1, B/2, and B/1, B/2 are kept: the earlier mark
  // wins, with its names and place.
  std::vector<Mark> kept;
  kept.reserve(marks.size());
  for (Mark& mark : marks) {
    const bool known =
        std::any_of(kept.begin(), kept.end(), [&](const Mark& other) { return same(other, mark); });
    if (!known) kept.push_back(std::move(mark));
  }
  marks = std::move(kept);
  return true;
}

}  // namespace

bool rekeyBoard(std::vector<BoardMark>& marks, const BoardAddress& from, const BoardAddress& to) {
  return rekey(marks, from, to);
}

bool rekeyBoard(std::vector<ThreadMark>& marks, const BoardAddress& from, const BoardAddress& to) {
  return rekey(marks, from, to);
}

}  // namespace BBS::Marks
