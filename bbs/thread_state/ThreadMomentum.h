#pragma once
// A thread's momentum: messages per day since it was made. A thread's key is
// the time it was made, in Unix seconds.

#include <wx/string.h>

#include <cstdint>

namespace BBS::ThreadMomentum {

// Negative when the key is no time before now or the count is unknown; a
// thread younger than a minute counts as a minute old.
double perDay(const wxString& threadKey, std::int64_t messages, std::int64_t now);

}  // namespace BBS::ThreadMomentum
