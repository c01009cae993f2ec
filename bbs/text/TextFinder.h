#pragma once
// Finds one text inside others in time proportional to their lengths
// (Knuth-Morris-Pratt), whatever they hold: a plain search can take the
// product of the two lengths on texts built to make it stumble.

#include <cstddef>
#include <string_view>
#include <vector>

namespace BBS {

class TextFinder {
 public:
  explicit TextFinder(std::wstring_view wanted);
  // Whether text holds the wanted text; every text holds an empty one.
  bool isIn(std::wstring_view text) const;

 private:
  std::wstring_view wanted;
  // For each prefix of wanted, the length of its longest proper prefix that
  // is also its suffix: where to go on from after a mismatch.
  std::vector<std::size_t> fallback;
};

}  // namespace BBS
