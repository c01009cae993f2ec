#pragma once
// Encodes wide characters as UTF-8, and back, quickly: the debug log writes every line
// it is given this way, and the toolkit's converter, which measures the text
// and checks each character on the way, costs more than the write itself. A
// character UTF-8 cannot hold (a lone surrogate, anything past U+10FFFF)
// becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace BBS::Utf8 {

// No character takes more than this many bytes.
inline constexpr std::size_t maxBytesPerCharacter = 4;

// Writes the UTF-8 bytes of text at out, which must have room for
// maxBytesPerCharacter bytes per character, and returns the end of them.
char* encode(std::wstring_view text, char* out);
// Appends the UTF-8 bytes of text to out.
void append(std::string& out, std::wstring_view text);
// The characters of UTF-8 bytes; a byte that starts no character, or a
// character cut short, becomes U+FFFD.
std::wstring decode(std::string_view bytes);

}  // namespace BBS::Utf8
