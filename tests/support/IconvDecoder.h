#pragma once
// Decoding CP932 with glibc's iconv called directly, an invalid or truncated
// sequence costing its first byte, which becomes U+FFFD. The tests hold the
// program's table-driven decoder to it, and the benchmarks measure the
// readers against its speed.

#include <cstddef>
#include <string>
#include <vector>

class IconvDecoder {
 public:
  IconvDecoder();
  ~IconvDecoder();
  IconvDecoder(const IconvDecoder&) = delete;
  IconvDecoder& operator=(const IconvDecoder&) = delete;

  // Decodes bytes into out (whose room is reused between calls); returns the
  // characters.
  std::size_t decode(const std::string& bytes, std::vector<wchar_t>& out);

 private:
  void* cd;
};

// The characters of bytes, decoded once.
std::wstring decodeWithIconv(const std::string& bytes);
