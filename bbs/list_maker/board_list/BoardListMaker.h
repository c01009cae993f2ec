#pragma once
// Turns the service's board-list page "BoardList.htm" into the program's
// board-list file "2ch.brd" and reads that file back. One maker serves one
// request; several requests may use the same files at once, so the file is
// replaced atomically and never seen missing or half written.
//
// The page is read in either of the service's forms. The old one
// ("bbstable.html", told by its guide and chat lines that open and close
// the list) is read line by line between those two; today's
// ("bbsmenu.html") by BbsMenuReader.

#include <wx/string.h>

#include "app/Problem.h"
#include "bbs/list_maker/board_list/BoardInfo.h"

namespace BBS::ListMaker {

class BoardListMaker {
 public:
  // Rebuilds the board-list file at path from "BoardList.htm" in the working
  // directory; true when the page gave at least one board. A page that gives
  // none leaves a stored file as it is (with none stored, an empty list is
  // written). Lines of the old form it cannot parse are shown in message
  // boxes (a few, then a problem counts the rest) and skipped; the boards of
  // today's form that cannot be stored are skipped and counted in one
  // problem.
  bool makeList(const wxString& path);
  // What this maker found that the reader is to be told after it.
  const Problems& problems() const { return problemsFound; }
  // Appends the categories of the file at path to this maker's list and
  // returns the whole list. A missing or broken file adds nothing. A maker
  // about to be dropped hands its list over instead of copying it.
  BoardList readList(const wxString& path) &;
  BoardList readList(const wxString& path) &&;
  // The name of the first entry whose address contains boardKey; empty when
  // none does.
  wxString findBoardName(const wxString& path, const wxString& boardKey);

 private:
  void appendCategories(const wxString& path);

  bool started = false;
  bool finished = false;
  BoardList boardList;
  Problems problemsFound;
};

}  // namespace BBS::ListMaker
