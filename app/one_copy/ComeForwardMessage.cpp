/*
 * Classifies received bytes as a prefix of expected: for the request, "come" or nothing is
 * incomplete, "go" is wrong.
 */
#include "app/one_copy/ComeForwardMessage.h"

namespace ComeForwardMessage {

Reading read(std::string_view received, std::string_view expected) {
  if (received.size() > expected.size() || expected.substr(0, received.size()) != received) {
    return Reading::wrong;
  }
  return received.size() == expected.size() ? Reading::whole : Reading::incomplete;
}

}  // namespace ComeForwardMessage
