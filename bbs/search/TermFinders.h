#pragma once
// Finds the folded terms of a query in folded text, each in time
// proportional to the text whatever the text and the term hold.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/text/TextFinder.h"

namespace BBS::Search {

class TermFinders {
 public:
  // Keeps views of the terms, which must outlive it.
  explicit TermFinders(const std::vector<std::wstring>& foldedTerms);
  TermFinders(const TermFinders&) = delete;
  TermFinders& operator=(const TermFinders&) = delete;

  // Whether each term occurs in at least one of the texts.
  bool eachInOneOf(const std::vector<std::wstring_view>& texts) const;
  bool anyIn(std::wstring_view text) const;
  const std::vector<TextFinder>& finders() const { return all; }

 private:
  std::vector<TextFinder> all;
};

}  // namespace BBS::Search
