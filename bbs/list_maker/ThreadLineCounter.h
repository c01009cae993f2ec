#pragma once
// How many lines of a "subject.txt" are threads, counted on its bytes alone,
// so that the thread list can make room for its records at once and for no
// line that gives none. A line is a thread when it has a title ("<>" and a
// "(" after it) or a count ("(", digits, ")"). None of these characters is
// ever part of a Shift_JIS double-byte character, and lines end where the
// decoded text's do (LF, CR LF, CR), so the count is that of the records the
// thread list maker makes.

#include <wx/string.h>

#include <cstddef>

namespace BBS::ListMaker {

// 0 when the file cannot be read.
std::size_t countThreadLines(const wxString& path);

}  // namespace BBS::ListMaker
