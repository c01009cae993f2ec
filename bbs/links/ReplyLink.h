#pragma once
// Links inside a thread page: the translator turns a reply anchor into a link
// to its message's target, "#5", a range into "#5-7" and a list into
// "#5,8". These name messages of the page the link stands in and never leave
// the program.

#include <wx/string.h>

#include <cstddef>
#include <vector>

namespace BBS::Links {

// The most messages one link shows in a pop-up: a range of a thousand would
// cover the screen and take its time.
inline constexpr std::size_t maxReplyLinkMessages = 20;

// The message numbers a link target names, in the order written, ranges
// spelt out, each number once (at most maxReplyLinkMessages); empty when
// target is no link inside the page or names no message.
std::vector<std::size_t> replyLinkMessages(const wxString& target);

// How many messages the target names in all, each once, however many that
// is: more than replyLinkMessages gives when it names over the most.
std::size_t replyLinkMessageCount(const wxString& target);

// True when target is a link inside the page ("#" and anything).
bool isLinkInsidePage(const wxString& target);

}  // namespace BBS::Links
