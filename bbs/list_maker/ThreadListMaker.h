#pragma once
// Reads a board's "subject.txt" (one "key.dat<>title (count)" line per
// thread, Shift_JIS) into thread records, and finds a thread's key by title.

#include <wx/string.h>

#include <vector>

#include "app/Problem.h"
#include "bbs/list_maker/ThreadInfo.h"

namespace BBS::ListMaker {

class ThreadListMaker {
 public:
  // Appends one record per thread of the file at path to this maker's list
  // and returns the whole list. A line with a title or a count is a thread;
  // its missing field stays empty. Lines that do not parse are shown in
  // message boxes (a few, then a problem counts the rest). A maker about to
  // be dropped hands its list over instead of copying it; its problems stay.
  std::vector<ThreadInfo> readList(const wxString& path) &;
  std::vector<ThreadInfo> readList(const wxString& path) &&;
  // What this maker's reads found that the reader is to be told after them.
  const Problems& problems() const { return problemsFound; }
  // The key of the first thread whose title is exactly title or, when no
  // title is, of the first line that contains title; empty when none does.
  wxString findThreadKey(const wxString& path, const wxString& title);

 private:
  void appendThreads(const wxString& path);

  wxString key;
  std::vector<ThreadInfo> threadList;
  Problems problemsFound;
};

}  // namespace BBS::ListMaker
