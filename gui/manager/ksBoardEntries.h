#pragma once
// The boards as the trees show them: the board list's and the reader's own,
// one inner vector per category, each beginning with the category's own
// entry. Making them records each board's name.

#include <wx/string.h>

#include <vector>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/BoardNames.h"
#include "bbs/list_maker/board_list/BoardInfo.h"
#include "config/Preferences.h"

struct ksBoardEntry {
  wxString name;            // the board's or category's display name
  BBS::BoardAddress board;  // empty for a category's own entry
};

class ksBoardEntries {
 public:
  using Categories = std::vector<std::vector<ksBoardEntry>>;

  // The board list in its order; its names become the boards' names.
  static Categories fromBoardList(const BBS::ListMaker::BoardList& boards, BBS::BoardNames& names);
  // The reader's own boards, grouped by category in the order the
  // categories first appear. A board whose address is not valid is left out.
  static Categories fromUserBoards(const std::vector<Config::UserBoard>& boards,
                                   BBS::BoardNames& names);
  // Whether url may address a board the reader defines.
  static bool isUserBoardUrl(const wxString& url);

  // The board key of a board URL's path: the text between its first and
  // second "/" for a path that starts with "/".
  static wxString boardKeyFromPath(const wxString& path);
  // The board an entry of the board list names by its URL, read as the
  // board list has always been read: any case of "http" or "https", the
  // server without its port, the first component of the path. Empty for a
  // category's own entry, which has no URL.
  static BBS::BoardAddress listedBoardAddress(const wxString& url);
};
