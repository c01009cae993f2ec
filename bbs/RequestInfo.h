#pragma once
// What one request names; fields a request does not need stay empty.

#include <wx/string.h>

namespace BBS {

struct RequestInfo {
  wxString hostKey;    // host of the server to contact
  wxString boardKey;   // the path component that names the board on its server
  wxString threadKey;  // the number of the thread's dat file
  // The board's address is "https://": the request goes over HTTPS, and the
  // Referer names https too.
  bool secure = false;
};

}  // namespace BBS
