#pragma once
// The board-list file read through the toolkit's XML document, as the program
// once read it: the oracle that the one-pass reader must agree with.

#include <wx/string.h>

#include "bbs/list_maker/board_list/BoardInfo.h"

// Appends the file's categories to list; false, with nothing appended, when
// the toolkit's document does not load it.
bool appendBoardListThroughToolkit(const wxString& path, BBS::ListMaker::BoardList& list);
