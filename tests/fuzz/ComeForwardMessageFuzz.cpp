// Any bytes as what a peer sent on the folder's socket: reading them must
// neither crash nor read out of bounds, only the request itself is whole,
// and each start of it is still incomplete.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/one_copy/ComeForwardMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ComeForwardMessage::Reading;
  const std::string_view received(reinterpret_cast<const char*>(data), size);
  for (const std::string_view expected : {ComeForwardMessage::request, ComeForwardMessage::reply}) {
    const Reading reading = ComeForwardMessage::read(received, expected);
    if ((reading == Reading::whole) != (received == expected)) std::abort();
    const bool start = received.size() < expected.size() && expected.substr(0, size) == received;
    if ((reading == Reading::incomplete) != start) std::abort();
  }
  return 0;
}
