#pragma once
// A thread or a board the reader keeps (in the history or the favourites),
// named by its board's address and its key, so that it can be opened again in
// a later run, when the ids handed out for it are long gone.

#include <wx/string.h>

#include <cstdint>

namespace BBS::Marks {

struct BoardMark {
  wxString host;
  wxString boardKey;
  wxString boardName;

  bool sameBoard(const BoardMark& other) const {
    return host == other.host && boardKey == other.boardKey;
  }
};

struct ThreadMark {
  wxString host;
  wxString boardKey;
  wxString boardName;
  wxString threadKey;
  wxString title;
  // When it was added (Unix seconds).
  std::int64_t time = 0;

  bool sameThread(const ThreadMark& other) const {
    return threadKey == other.threadKey && boardKey == other.boardKey && host == other.host;
  }
};

}  // namespace BBS::Marks
