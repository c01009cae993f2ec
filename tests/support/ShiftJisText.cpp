/*
 * Converts fixture text with a single iconv call into a buffer sized beforehand.
 */
#include "support/ShiftJisText.h"

#include <iconv.h>

#include <memory>
#include <stdexcept>

std::string toShiftJis(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
  std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
  // Twice the input is ample, since no CP932 character is longer than its UTF-8 form. For あ (3
  // bytes) 7 are reserved, 2 written and 5 left, so the resize keeps 2.
  std::string out(utf8.size() * 2 + 1, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* dst = out.data();
  size_t outLeft = out.size();
  if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) {
    throw std::runtime_error("not CP932: " + utf8);
  }
  out.resize(out.size() - outLeft);
  return out;
}
