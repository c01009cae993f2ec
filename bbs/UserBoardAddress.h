#pragma once
// The address of a board the reader defines: "http://host/board/" or
// "https://host/board/", nothing more. The host and the board key then name
// requests and a folder of the log tree, so the address is taken apart
// strictly and anything else is refused.

#include <wx/string.h>

#include <optional>

namespace BBS {

struct UserBoardAddress {
  wxString host;
  wxString boardKey;
  bool secure = false;  // "https://"
};

std::optional<UserBoardAddress> parseUserBoardAddress(const wxString& url);

}  // namespace BBS
