#pragma once
// What the reader is told of a refused post: the service's reason, without
// the service's advice to go back in a web browser, which has none here.

#include <wx/string.h>

namespace BBS::Post {

wxString refusalForReader(const wxString& reason);

}  // namespace BBS::Post
