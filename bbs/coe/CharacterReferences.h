#pragma once
// Character references in page markup ("&amp;", "&hearts;", "&#x3042;"), as
// the toolkit's HTML view resolves them: the names of HTML 4 and numbers
// that end with a semicolon. Anything else stays text, its "&" included.

#include <cstddef>
#include <string_view>

namespace BBS::Coe {

// Whether a reference starts at text[at]; if so, the character it names and
// the reference's length. A number naming no character a page may show
// gives U+FFFD.
bool readReference(std::wstring_view text, std::size_t at, wchar_t& character,
                   std::size_t& length);

}  // namespace BBS::Coe
