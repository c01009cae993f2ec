#pragma once
// The page of one reply pop-up, built message by message within its bounds:
// at most maxMessages messages and maxBytes of markup (as UTF-8), so that a
// link naming one long message many times, or many long ones, costs a
// pop-up of bounded size. A message that would pass a bound is left out, and
// a line at the end says which were.

#include <wx/string.h>

#include <cstddef>
#include <vector>

namespace BBS::Coe {

class PopupExcerpt {
 public:
  static constexpr std::size_t maxMessages = 20;
  static constexpr std::size_t maxBytes = 256 * 1024;

  // Takes message number's markup, or leaves it out when it would pass a
  // bound.
  void add(std::size_t number, const wxString& markup);
  // Counts messages the link named beyond those given to add.
  void leaveOut(std::size_t count) { notGiven += count; }

  // The pop-up's page; empty when no message was taken or left out.
  wxString page() const;

 private:
  wxString messages;
  std::size_t taken = 0;
  std::size_t bytes = 0;
  std::vector<std::size_t> leftOut;
  std::size_t notGiven = 0;
};

}  // namespace BBS::Coe
