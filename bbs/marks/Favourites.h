#pragma once
// The boards and threads the reader keeps at hand, in the order they were
// added, kept in a file of their own between runs. The main window's lists
// and the thread view add and remove threads through here.

#include <wx/string.h>

#include <vector>

#include "bbs/marks/MarkListeners.h"
#include "bbs/marks/MarksFile.h"
#include "bbs/marks/ThreadMark.h"

namespace BBS::Marks {

class Favourites {
 public:
  // Reads the file at path (a missing one holds no favourites).
  explicit Favourites(const wxString& path);

  const std::vector<BoardMark>& boards() const { return boardMarks; }
  const std::vector<ThreadMark>& threads() const { return threadMarks; }

  bool contains(const ThreadMark& thread) const;
  bool contains(const BoardMark& board) const;
  // Each false when there was nothing to do (already kept, or not kept).
  bool add(const ThreadMark& thread);
  bool remove(const ThreadMark& thread);
  bool add(const BoardMark& board);
  bool remove(const BoardMark& board);
  // The board at from lives at to now: its mark and its threads' follow it.
  void rekeyBoard(const BoardAddress& from, const BoardAddress& to);

  MarkListeners& listeners() { return changed; }
  // What reading or writing the file found since the last call (a broken
  // file set aside, a change that could not be saved), for the reader.
  Problems takeProblems() { return file.takeProblems(); }

 private:
  void saveAndNotify();

  MarksFile file;
  std::vector<BoardMark> boardMarks;
  std::vector<ThreadMark> threadMarks;
  MarkListeners changed;
};

}  // namespace BBS::Marks
