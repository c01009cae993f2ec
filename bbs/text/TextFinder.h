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
  // Where the wanted text first starts in text at or after from; npos when
  // it does not occur there.
  std::size_t find(std::wstring_view text, std::size_t from = 0) const;
  std::size_t length() const { return wanted.size(); }

 private:
  std::wstring_view wanted;
  // For each prefix of wanted, the length of its longest proper prefix that
  // is also its suffix: where to go on from after a mismatch.
  std::vector<std::size_t> fallback;
};

}  // namespace BBS
