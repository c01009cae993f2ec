// Any bytes as a list file: the table-driven decoder must give what iconv
// gives, and on every decoded line each hand-written pattern must find what
// the toolkit's regular expression finds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bbs/text/Cp932.h"
#include "bbs/text/TextLines.h"
#include "fuzz/FuzzSupport.h"
#include "support/IconvDecoder.h"
#include "support/ListPatternOracles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::wstring text;
  BBS::Cp932::appendDecoded(bytes.data(), bytes.size(), text);
  if (text != decodeWithIconv(bytes)) std::abort();
  BBS::forEachLine(text, [](std::wstring_view line) {
    for (const ListPatternOracle& oracle : listPatternOracles()) {
      if (spanOf(line, oracle.handWritten(line)) != oracle.regex(line)) std::abort();
    }
  });
  return 0;
}
