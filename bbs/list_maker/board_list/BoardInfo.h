#pragma once
// One entry of the board list. A category vector begins with the category's
// own entry (empty url and id, the category's name in name).

#include <wx/string.h>

#include <utility>
#include <vector>

namespace BBS::ListMaker {

struct BoardInfo {
  BoardInfo() = default;
  BoardInfo(wxString boardUrl, wxString boardName, wxString boardId)
      : url(std::move(boardUrl)), name(std::move(boardName)), id(std::move(boardId)) {}
  BoardInfo(const BoardInfo&) = default;
  BoardInfo& operator=(const BoardInfo&) = default;
  // The toolkit's string has no move constructor; swapping lets a growing
  // list move its entries instead of copying every string.
  BoardInfo(BoardInfo&& other) noexcept { swap(other); }
  BoardInfo& operator=(BoardInfo&& other) noexcept {
    swap(other);
    return *this;
  }
  void swap(BoardInfo& other) noexcept {
    url.swap(other.url);
    name.swap(other.name);
    id.swap(other.id);
  }

  wxString url;   // "http://" + host + "/" + board key + "/"
  wxString name;  // the board's (or category's) display name
  wxString id;    // the board's number in the list, in decimal
};

// Categories in file order, each a vector that starts with its own entry.
using BoardList = std::vector<std::vector<BoardInfo>>;

}  // namespace BBS::ListMaker
