#pragma once
// Encodes wide characters as UTF-8, quickly: the debug log writes every line
// it is given this way, and the toolkit's converter, which measures the text
// and checks each character on the way, costs more than the write itself. A
// character UTF-8 cannot hold (a lone surrogate, anything past U+10FFFF)
// becomes U+FFFD.

#include <string>
#include <string_view>

namespace BBS::Utf8 {

// Appends the UTF-8 bytes of text to out.
void append(std::string& out, std::wstring_view text);

}  // namespace BBS::Utf8
