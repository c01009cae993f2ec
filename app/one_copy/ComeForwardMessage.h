#pragma once
// The one message a later copy sends the running one on the folder's
// socket, and its reading: the bytes received so far are a whole request,
// the start of one, or anything else, which ends the conversation.

#include <string_view>

namespace ComeForwardMessage {

inline constexpr std::string_view request = "come forward\n";
inline constexpr std::string_view reply = "ok\n";

enum class Reading { incomplete, whole, wrong };

// What the bytes received so far from a peer are, measured against
// expected (request or reply).
Reading read(std::string_view received, std::string_view expected = request);

}  // namespace ComeForwardMessage
