// Any bytes as a stored dat file: translating them must neither crash nor
// read or write out of bounds.
#include <cstddef>
#include <cstdint>

#include "bbs/coe/Translator.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  fuzzWriteFile("thread.dat", data, size);
  BBS::Coe::Translator translator;
  wxString page;
  translator.translate("thread.dat", page);
  return 0;
}
