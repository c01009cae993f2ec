/*
 * Takes a board's address apart from left to right and checks host and key only at the end, so the
 * caller gets a complete address or nullopt.
 */
#include "bbs/UserBoardAddress.h"

#include <wx/arrstr.h>

#include "bbs/LogFolder.h"

namespace BBS {

namespace {

// Dot-separated labels, none empty, none starting or ending with "-".
bool isHostName(const wxString& host) {
  if (!LogFolder::isSafeHostName(host)) return false;
  // The '\0' turns off wxSplit's escape character, so every dot separates; "a..b" gives an empty
  // middle label.
  for (const wxString& part : wxSplit(host, '.', '\0')) {
    if (part.empty() || part.StartsWith("-") || part.EndsWith("-")) return false;
  }
  return true;
}

}  // namespace

std::optional<UserBoardAddress> parseUserBoardAddress(const wxString& url) {
  UserBoardAddress address;
  wxString rest;
  if (url.StartsWith("http://", &rest)) {
    address.secure = false;
  } else if (url.StartsWith("https://", &rest)) {
    address.secure = true;
  } else {
    return std::nullopt;
  }
  const size_t hostEnd = rest.find('/');
  if (hostEnd == wxString::npos) return std::nullopt;
  address.host = rest.substr(0, hostEnd).Lower();
  const wxString path = rest.substr(hostEnd + 1);
  if (!path.EndsWith("/")) return std::nullopt;
  address.boardKey = path.substr(0, path.length() - 1);
  if (!isHostName(address.host) || !LogFolder::isSafeBoardKey(address.boardKey)) {
    return std::nullopt;
  }
  return address;
}

}  // namespace BBS
