/*
 * Pairs each hand-written matcher with a wxRegEx for the same pattern and brings the results of
 * both to one form, offset and length within the line, so that they can be compared.
 */
#include "support/ListPatternOracles.h"

#include <wx/regex.h>
#include <wx/string.h>

namespace {

namespace ListPatterns = BBS::ListMaker::ListPatterns;

// The whole first match in the line from from on.
MatchSpan regexMatch(const wxRegEx& pattern, std::wstring_view line, std::size_t from = 0) {
  // The pattern sees a copy that begins at from, so from is added back to the position found.
  const wxString text(line.data() + from, line.size() - from);
  if (!pattern.Matches(text)) return std::nullopt;
  size_t start = 0, length = 0;
  // Without an index GetMatch gives the whole match, tags included, not the bracketed group.
  pattern.GetMatch(&start, &length);
  return std::make_pair(from + start, static_cast<std::size_t>(length));
}

// The last of the matches that follow one another through the line.
MatchSpan lastRegexMatch(const wxRegEx& pattern, std::wstring_view line) {
  MatchSpan last;
  // The search restarts one character after the last match's start. In "(12)(3)" it finds offset
  // 0, then 4, then nothing, so the result is offset 4, length 3.
  for (MatchSpan next = regexMatch(pattern, line); next;
       next = regexMatch(pattern, line, next->first + 1)) {
    last = next;
  }
  return last;
}

}  // namespace

// The match must view into the line's own characters, since its offset is a difference of
// pointers.
MatchSpan spanOf(std::wstring_view line, const ListPatterns::Match& match) {
  if (!match) return std::nullopt;
  return std::make_pair(static_cast<std::size_t>(match->data() - line.data()), match->size());
}

const std::vector<ListPatternOracle>& listPatternOracles() {
  // The greedy ".*" runs to the last bracket: "<>a(b) (5)" matches 8 characters from offset 0.
  static const wxRegEx title("<>.*\\(", wxRE_EXTENDED);
  static const wxRegEx count("\\([0-9]+\\)", wxRE_EXTENDED);
  static const wxRegEx key("[0-9]+\\.dat<>", wxRE_EXTENDED);
  static const wxRegEx category("<B>([^>]+)</B>", wxRE_EXTENDED);
  static const wxRegEx address("http://([^>]+)/", wxRE_EXTENDED);
  static const wxRegEx name(">([^>]+)</A>", wxRE_EXTENDED);
  static const std::vector<ListPatternOracle> oracles = {
      {"title", ListPatterns::title, [](std::wstring_view l) { return regexMatch(title, l); }},
      {"lastCount", ListPatterns::lastCount,
       [](std::wstring_view l) { return lastRegexMatch(count, l); }},
      {"key", ListPatterns::key, [](std::wstring_view l) { return regexMatch(key, l); }},
      {"category", ListPatterns::category,
       [](std::wstring_view l) { return regexMatch(category, l); }},
      {"address", ListPatterns::address,
       [](std::wstring_view l) { return regexMatch(address, l); }},
      {"name", ListPatterns::name, [](std::wstring_view l) { return regexMatch(name, l); }},
  };
  return oracles;
}
