#pragma once
// One entry of the board list. A category vector begins with the category's
// own entry (empty url and id, the category's name in name).

#include <wx/string.h>

#include <vector>

namespace BBS::ListMaker {

struct BoardInfo {
  wxString url;   // "http://" + host + "/" + board key + "/"
  wxString name;  // the board's (or category's) display name
  wxString id;    // the board's number in the list, in decimal
};

// Categories in file order, each a vector that starts with its own entry.
using BoardList = std::vector<std::vector<BoardInfo>>;

}  // namespace BBS::ListMaker
