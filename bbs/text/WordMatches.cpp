/*
 * Folds the text and the sought string alike, searches in folded form, and maps each hit back to
 * original characters through the origins the fold fills in. The words are walked once alongside
 * the hits, which works because both come in text order. Each hit is then cut at word borders into
 * marks.
 */
#include "bbs/text/WordMatches.h"

#include <algorithm>
#include <string>

#include "bbs/text/TextFold.h"

namespace BBS {

WordMatches WordMatches::find(std::wstring_view text, const std::vector<Word>& words,
                              std::wstring_view what) {
  WordMatches found;
  const std::wstring needle = TextFold::fold(what);
  if (needle.empty()) return found;
  std::vector<std::size_t> origins;
  const std::wstring folded = TextFold::fold(text, origins);

  // A word may hold several matches and a match may run over several words.
  std::size_t word = 0;
  for (std::size_t at = folded.find(needle); at != std::wstring::npos;
       at = folded.find(needle, at + needle.size())) {
    const std::size_t start = origins[at];
    // A hit at the very end reads the entry after the last folded character, so origins must hold
    // one.
    const std::size_t end = origins[at + needle.size()];
    while (word + 1 < words.size() && words[word + 1].start <= start) ++word;
    Match match{0, 0};
    bool first = true;
    for (std::size_t w = word; w < words.size() && words[w].start < end; ++w) {
      const std::size_t wordStart = words[w].start;
      const std::size_t wordEnd = wordStart + words[w].length;
      if (wordEnd <= start) continue;
      if (found.marked.empty() || found.marked.back().word != w) found.marked.push_back({w, {}});
      // A word at 10 to 14 hit by 12 to 17 gets the mark 2 to 4.
      found.marked.back().marks.push_back({std::max(start, wordStart) - wordStart,
                                           std::min(end, wordEnd) - wordStart,
                                           found.matches.size()});
      if (first) match.firstMarked = found.marked.size() - 1;
      first = false;
      match.lastMarked = found.marked.size() - 1;
    }
    // Only a match that touches a word can be shown.
    if (!first) found.matches.push_back(match);
  }
  return found;
}

}  // namespace BBS
