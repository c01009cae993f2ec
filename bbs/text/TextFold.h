#pragma once
// Folding text for the comparisons a reader expects when searching or
// filtering: Latin letters without case, and the full-width and half-width
// forms of a character alike (Ａ = A, ｶ = カ, ｶﾞ = ガ). Folded text keeps,
// for each of its characters, where it came from in the original, so that a
// match found in the folded text can be marked in the original.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BBS {

class TextFold {
 public:
  // The folded form of text.
  static std::wstring fold(std::wstring_view text);
  // The folded form of text, and in origins for each folded character the
  // index of the original character it came from (one entry more, at the
  // end, holding text.size()).
  static std::wstring fold(std::wstring_view text, std::vector<std::size_t>& origins);
  // Whether what occurs in text, both compared folded.
  static bool contains(std::wstring_view text, std::wstring_view what);
};

}  // namespace BBS
