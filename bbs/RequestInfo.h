#pragma once
// What one request names; fields a request does not need stay empty.

#include <wx/string.h>

namespace BBS {

class BoardAddress;
class BoardListAddress;
class ThreadAddress;

struct RequestInfo {
  wxString hostKey;    // host of the server to contact
  wxString boardKey;   // the path component that names the board on its server
  wxString threadKey;  // the number of the thread's dat file
  // The board's address is "https://": the request goes over HTTPS, and the
  // Referer names https too.
  bool secure = false;
  // A board-list request: the page's path on hostKey, "/bbsmenu.html";
  // empty asks for the old form's "/bbstable.html".
  wxString boardListPath{};
};

// The request for the board list at menu.
RequestInfo requestFor(const BoardListAddress& menu);

// The request for a board's thread list, and for a thread's dat file.
RequestInfo requestFor(const BoardAddress& board);
RequestInfo requestFor(const ThreadAddress& thread);

}  // namespace BBS
