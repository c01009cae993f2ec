/*
 * Builds one finder for each folded term, in the order given, and asks them in turn until the
 * answer is settled.
 */
#include "bbs/search/TermFinders.h"

#include <algorithm>

namespace BBS::Search {

TermFinders::TermFinders(const std::vector<std::wstring>& foldedTerms) {
  all.reserve(foldedTerms.size());
  for (const std::wstring& term : foldedTerms) all.emplace_back(term);
}

// Different terms may be found in different texts. With no terms this is true, while anyIn is
// false.
bool TermFinders::eachInOneOf(const std::vector<std::wstring_view>& texts) const {
  return std::all_of(all.begin(), all.end(), [&texts](const TextFinder& finder) {
    return std::any_of(texts.begin(), texts.end(),
                       [&finder](std::wstring_view text) { return finder.isIn(text); });
  });
}

bool TermFinders::anyIn(std::wstring_view text) const {
  return std::any_of(all.begin(), all.end(),
                     [text](const TextFinder& finder) { return finder.isIn(text); });
}

}  // namespace BBS::Search
