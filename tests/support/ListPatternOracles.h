#pragma once
// The toolkit's regular expressions for the list files' patterns, beside the
// hand-written matchers that must agree with them on every line.

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "bbs/list_maker/ListPatterns.h"

// A match as where it starts in the line and how long it is.
using MatchSpan = std::optional<std::pair<std::size_t, std::size_t>>;

struct ListPatternOracle {
  const char* name;
  std::function<BBS::ListMaker::ListPatterns::Match(std::wstring_view)> handWritten;
  std::function<MatchSpan(std::wstring_view)> regex;  // the toolkit's whole match
};

// One per pattern; the regular expressions are compiled once.
const std::vector<ListPatternOracle>& listPatternOracles();
MatchSpan spanOf(std::wstring_view line, const BBS::ListMaker::ListPatterns::Match& match);
