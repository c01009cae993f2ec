#pragma once
// Reply anchors as posters write them into a body, without the service's
// link around them: ">>12" (stored as "&gt;&gt;12"), "＞＞１２", a range
// ">>5-7" or a list ">>5,8", in half- or full-width characters alike.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace BBS::Coe {

struct BareReplyAnchor {
  std::size_t length = 0;  // of the anchor as written, marks included
  std::wstring numbers;    // in ASCII: "12", "5-7", "5,8"

  // The anchor that starts at text[at], if one does. Looks at a bounded
  // number of characters, so that reading every place of a body stays linear.
  static std::optional<BareReplyAnchor> read(std::wstring_view text, std::size_t at);
  // Where the next anchor may start at or after from; npos when nowhere.
  static std::size_t nextCandidate(std::wstring_view text, std::size_t from);
};

}  // namespace BBS::Coe
