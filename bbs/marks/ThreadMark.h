#pragma once
// A thread or a board the reader keeps (in the history or the favourites),
// named by its address, so that it can be opened again in a later run, over
// the scheme it was read by, with the names it was shown under.

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"

namespace BBS::Marks {

struct BoardMark {
  BoardAddress board;
  wxString boardName;

  bool sameBoard(const BoardMark& other) const { return board == other.board; }
};

struct ThreadMark {
  ThreadAddress thread;
  wxString boardName;
  wxString title;
  // When it was added (Unix seconds).
  std::int64_t time = 0;

  bool sameThread(const ThreadMark& other) const { return thread == other.thread; }
};

// The marks of the board at from name it at to instead; where that makes two
// marks of one board or thread, the first stays. False when none named it.
bool rekeyBoard(std::vector<BoardMark>& marks, const BoardAddress& from, const BoardAddress& to);
bool rekeyBoard(std::vector<ThreadMark>& marks, const BoardAddress& from, const BoardAddress& to);

}  // namespace BBS::Marks
