/*
 * Decodes with a descriptor opened and closed within the call, so no state passes between calls.
 */
#include "support/IconvReference.h"

#include <errno.h>
#include <iconv.h>

#include <stdexcept>

std::wstring decodeWithIconv(const std::string& bytes) {
  const iconv_t cd = iconv_open("WCHAR_T", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932");
  std::wstring out(bytes.size() + 1, L'\0');
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* dst = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size() * sizeof(wchar_t);
  // On failure iconv has already moved both pointers past what it converted, so the loop resumes
  // at the bad byte.
  while (inLeft > 0 && iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) {
    if (errno != EILSEQ && errno != EINVAL) break;
    *reinterpret_cast<wchar_t*>(dst) = 0xFFFD;
    dst += sizeof(wchar_t);
    outLeft -= sizeof(wchar_t);
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  // Cuts off the unused room: 3 bytes giving 2 characters leave 2 of 4 places.
  out.resize(out.size() - outLeft / sizeof(wchar_t));
  return out;
}
