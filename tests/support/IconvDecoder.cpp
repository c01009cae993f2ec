/*
 * Keeps one iconv descriptor open for the object's life and converts whole byte strings with it,
 * replacing bad bytes as it goes.
 */
#include "support/IconvDecoder.h"

#include <errno.h>
#include <iconv.h>

#include <stdexcept>

IconvDecoder::IconvDecoder() : cd(iconv_open("WCHAR_T", "CP932")) {
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv has no CP932");
}

IconvDecoder::~IconvDecoder() { iconv_close(static_cast<iconv_t>(cd)); }

std::size_t IconvDecoder::decode(const std::string& bytes, std::vector<wchar_t>& out) {
  // A CP932 character takes at least one byte, so one wchar_t per byte is room enough.
  out.resize(bytes.size() + 1);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char* dst = reinterpret_cast<char*>(out.data());
  std::size_t outLeft = out.size() * sizeof(wchar_t);
  const auto converter = static_cast<iconv_t>(cd);
  // Resets the descriptor, so no state from an earlier call carries over.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  while (inLeft > 0 &&
         iconv(converter, &in, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) {
    // EILSEQ is an invalid sequence, EINVAL one cut off at the end: a lone 0x81 gives a single
    // U+FFFD.
    if (errno != EILSEQ && errno != EINVAL) break;
    *reinterpret_cast<wchar_t*>(dst) = 0xFFFD;
    dst += sizeof(wchar_t);
    outLeft -= sizeof(wchar_t);
    ++in;
    --inLeft;
  }
  return out.size() - outLeft / sizeof(wchar_t);
}

std::wstring decodeWithIconv(const std::string& bytes) {
  std::vector<wchar_t> out;
  const std::size_t characters = IconvDecoder().decode(bytes, out);
  return std::wstring(out.data(), characters);
}
