/*
 * Converts UTF-8 text to CP932 bytes with iconv, opening a converter for each call and closing it
 * on every way out, a throw included.
 */
#include "tools/sample_service/ShiftJisEncoder.h"

#include <iconv.h>

#include <stdexcept>

namespace SampleService {

namespace {

class Converter {
 public:
  Converter() : cd(iconv_open("CP932", "UTF-8")) {
    // iconv_open reports failure as -1, not null; throwing here also keeps that value from
    // reaching iconv_close.
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
  }
  ~Converter() { iconv_close(cd); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  iconv_t handle() const { return cd; }

 private:
  iconv_t cd;
};

}  // namespace

std::string toShiftJis(const std::string& utf8) {
  Converter converter;
  std::string out(utf8.size() + 16, '\0');  // never longer than the UTF-8
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  if (iconv(converter.handle(), &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) {
    throw std::runtime_error("no Shift_JIS form for: " + utf8.substr(0, 80));
  }
  // outLeft counts the unfilled bytes: "abc" starts with 19, leaves 16 and is cut to 3.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace SampleService
