#pragma once
// The reply anchors the service writes into message bodies: a link to a
// message of a thread on the service's web reader, showing the message's
// number, as in
//   <a href="../test/read.cgi/news/1234567890/12" target="_blank">&gt;&gt;12</a>
// The service has written its attributes in several ways over the years
// (further attributes, either quote, any order), and the number may be a
// range "12-15" or a list "12,14". Only the address and the shown text
// matter; an anchor of any other shape is no reply anchor.

#include <cstddef>
#include <optional>
#include <string_view>

namespace BBS::Coe {

struct ReplyAnchor {
  std::size_t length = 0;     // of the whole anchor, from its "<a"
  std::wstring_view board;    // the board key of its address
  std::wstring_view thread;   // the thread key of its address
  std::wstring_view shown;    // what it shows: "&gt;&gt;" and the numbers
  std::wstring_view numbers;  // the numbers it shows: "12", "12-15", "12,14"

  // The reply anchor that starts at text[at], if one does. Looks at no more
  // than a few hundred characters, so that a body of many "<a" stays linear.
  static std::optional<ReplyAnchor> read(std::wstring_view text, std::size_t at);
};

}  // namespace BBS::Coe
