#pragma once
// Reads the categories of a board-list file ("2ch.brd") with one pass of the
// XML parser over the file. The toolkit's XML document hands its parser a
// kilobyte at a time, and the parser reads a tag again from its start with
// every kilobyte that does not finish it, so a tag of megabytes (a name that
// long on a hostile board-list page) took seconds to read.
//
// The list is the one the toolkit's document gives: each child element of the
// root is a category, named by its first attribute; each child element of a
// category is a board, whose first three attributes are its address, name and
// id, by position, whatever they are called, missing ones empty. Nothing else
// in the file counts.

#include <wx/string.h>

#include "bbs/list_maker/board_list/BoardInfo.h"

namespace BBS::ListMaker {

// Appends the file's categories to list; false, with nothing appended, when
// the file cannot be read or is no well-formed XML.
bool appendBoardListFile(const wxString& path, BoardList& list);

}  // namespace BBS::ListMaker
