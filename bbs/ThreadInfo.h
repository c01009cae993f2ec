#pragma once
// One thread of a board's thread list: one field per column of the list.

#include <wx/string.h>

namespace BBS::ListMaker {

struct ThreadInfo {
  wxString title;  // with the space that precedes "(" in subject.txt kept
  wxString count;  // the number of messages, as the digits in the file
  wxString lastFetched;
  wxString lastPost;
  wxString newCount;
  wxString newTime;
  wxString momentum;
};

}  // namespace BBS::ListMaker
