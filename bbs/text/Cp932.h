#pragma once
// Decodes CP932 (Shift_JIS as the service writes it) to wide characters,
// whatever the local encoding. One bad byte costs no more than its own
// character: it becomes U+FFFD and decoding goes on with the next byte.

#include <cstddef>
#include <string>

namespace BBS::Cp932 {

// Appends the characters of bytes to out.
void appendDecoded(const char* bytes, std::size_t size, std::wstring& out);

}  // namespace BBS::Cp932
