#pragma once
// Decoding CP932 as glibc's iconv does it on the whole input at once, an
// invalid or truncated sequence costing its first byte, which becomes U+FFFD:
// what the program's table-driven decoder must give for every input.

#include <string>

std::wstring decodeWithIconv(const std::string& bytes);
