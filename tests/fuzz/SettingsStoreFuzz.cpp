// Any bytes as the settings store: loading them must neither crash nor read
// or write out of bounds, and whatever was read is written back as a store
// that the next start reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "config/ConfigStore.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSetUp();
  fuzzRemoveBrokenCopies(".config.xml");
  fuzzWriteFile(".config.xml", data, size);
  Config::ConfigStore store;
  store.load();
  if (!store.save(store.preferences(), store.session())) std::abort();
  Config::ConfigStore again;
  if (again.load().outcome != Config::LoadResult::Outcome::loaded) std::abort();
  return 0;
}
