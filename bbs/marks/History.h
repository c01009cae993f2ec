#pragma once
// The threads the reader opened, most recent first, one entry per thread and
// at most maxEntries, kept in a file of their own between runs.

#include <wx/string.h>

#include <cstddef>
#include <vector>

#include "bbs/marks/MarkListeners.h"
#include "bbs/marks/MarksFile.h"
#include "bbs/marks/ThreadMark.h"

namespace BBS::Marks {

class History {
 public:
  static constexpr std::size_t maxEntries = 200;

  // Reads the file at path (a missing one is an empty history).
  explicit History(const wxString& path);

  const std::vector<ThreadMark>& entries() const { return threads; }
  // The thread was opened now: it goes first, an earlier entry of it goes.
  void add(ThreadMark thread);
  // The board at from lives at to now: its threads' entries follow it.
  void rekeyBoard(const BoardAddress& from, const BoardAddress& to);

  MarkListeners& listeners() { return changed; }
  // What reading or writing the file found since the last call (a broken
  // file set aside, a change that could not be saved), for the reader.
  Problems takeProblems() { return file.takeProblems(); }

 private:
  void saveAndNotify();

  MarksFile file;
  std::vector<ThreadMark> threads;
  MarkListeners changed;
};

}  // namespace BBS::Marks
