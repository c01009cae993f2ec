#pragma once
// The baseline the readers are measured against: decoding the same bytes from
// CP932 to wchar_t with iconv called directly, with no toolkit string and no
// rendering.

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <vector>

class IconvBaseline {
 public:
  IconvBaseline() : cd(iconv_open("WCHAR_T", "CP932")) {
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open CP932");
  }
  ~IconvBaseline() { iconv_close(cd); }
  IconvBaseline(const IconvBaseline&) = delete;
  IconvBaseline& operator=(const IconvBaseline&) = delete;

  // Decodes bytes into out (reused between calls); returns the characters.
  size_t decode(const std::string& bytes, std::vector<wchar_t>& out) {
    out.resize(bytes.size() + 1);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * sizeof(wchar_t);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) {
        ++in;  // skip an invalid byte, as a decoder that keeps going would
        --inLeft;
      }
    }
    return out.size() - outLeft / sizeof(wchar_t);
  }

 private:
  iconv_t cd;
};
