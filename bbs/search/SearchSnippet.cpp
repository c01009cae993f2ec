/*
 * Cuts a window out of a message or title around the first match of a query's terms and splits it
 * into marked and unmarked parts. Matches are looked up in a folded copy, and the origins that
 * folding gives lead each one back to the text as written. of() fixes the window, gathers and
 * merges the marks inside it, and copies the text out through add(); text() and html() only read
 * the parts this leaves.
 */
#include "bbs/search/SearchSnippet.h"

#include <algorithm>
#include <utility>

#include "bbs/coe/MessageMarkup.h"
#include "bbs/search/TermFinders.h"
#include "bbs/text/TextFold.h"

namespace BBS::Search {

namespace {

// The largest value of its type, so std::min gives way to a real position when the first match is
// sought.
constexpr auto none = std::wstring_view::npos;
const wchar_t* const ellipsis = L"…";

}  // namespace

SearchSnippet SearchSnippet::of(std::wstring_view original, const TermFinders& terms) {
  // Spaces and line breaks at either end show nothing.
  const auto blank = [](wchar_t c) {
    return c == L' ' || c == L'\n' || c == L'\r' || c == L'\t' || c == L'\u3000';
  };
  while (!original.empty() && blank(original.front())) original.remove_prefix(1);
  while (!original.empty() && blank(original.back())) original.remove_suffix(1);
  std::wstring text(original);
  for (wchar_t& c : text) {
    if (c == L'\n' || c == L'\r' || c == L'\t') c = L' ';
  }
  std::vector<std::size_t> origins;
  const std::wstring folded = TextFold::fold(text, origins);
  // Where a match of folded text lies in the text: a folded character may
  // be the second of two that one character became.
  auto originalStart = [&origins](std::size_t at) { return origins[at]; };
  auto originalEnd = [&origins](std::size_t at, std::size_t length) {
    return length == 0 ? origins[at] : origins[at + length - 1] + 1;
  };

  std::size_t first = none;
  for (const TextFinder& finder : terms.finders()) {
    const std::size_t at = finder.find(folded);
    if (at != none && finder.length() > 0) first = std::min(first, originalStart(at));
  }
  const std::size_t anchor = first == none ? 0 : first;
  // With a match at 100 in a text of 150 characters, start is 70 and end 150; that shows only 80
  // characters, so start moves back to 30.
  std::size_t start = anchor > charactersBefore ? anchor - charactersBefore : 0;
  const std::size_t end = std::min(text.size(), start + charactersShown);
  // A match near the end shows as much before it as the length allows.
  if (end - start < charactersShown) start = end > charactersShown ? end - charactersShown : 0;

  // The marked stretches inside the window, merged where they meet.
  std::vector<std::pair<std::size_t, std::size_t>> marks;
  if (first != none) {
    // The binary search needs origins in ascending order. No match is missed by beginning here, as
    // start is never past the first match.
    const std::size_t foldedStart =
        static_cast<std::size_t>(std::lower_bound(origins.begin(), origins.end(), start) -
                                 origins.begin());
    for (const TextFinder& finder : terms.finders()) {
      if (finder.length() == 0) continue;
      // Moves on by one character, not by the term's length, so overlapping matches are found too:
      // "aa" in "aaa" gives 0 and 1.
      for (std::size_t at = finder.find(folded, foldedStart); at != none;
           at = finder.find(folded, at + 1)) {
        const std::size_t from = originalStart(at);
        if (from >= end) break;
        marks.emplace_back(std::max(from, start),
                           std::min(originalEnd(at, finder.length()), end));
      }
    }
    std::sort(marks.begin(), marks.end());
  }

  SearchSnippet snippet;
  const std::wstring_view shown(text);
  if (start > 0) snippet.add(ellipsis, false);
  std::size_t copied = start;
  for (std::size_t i = 0; i < marks.size();) {
    std::size_t from = marks[i].first;
    std::size_t to = marks[i].second;
    // Takes in marks that overlap or touch: 5 to 8 and 8 to 11 become one part, 5 to 11.
    for (++i; i < marks.size() && marks[i].first <= to; ++i) to = std::max(to, marks[i].second);
    from = std::max(from, copied);
    if (to <= from) continue;
    snippet.add(shown.substr(copied, from - copied), false);
    snippet.add(shown.substr(from, to - from), true);
    copied = to;
  }
  snippet.add(shown.substr(copied, end - copied), false);
  if (end < text.size()) snippet.add(ellipsis, false);
  return snippet;
}

// Empty text is dropped and text of the same kind joins the last part, so marked and unmarked
// parts alternate.
void SearchSnippet::add(std::wstring_view text, bool marked) {
  if (text.empty()) return;
  if (!pieces.empty() && pieces.back().marked == marked) {
    pieces.back().text.append(text);
    return;
  }
  pieces.push_back({std::wstring(text), marked});
}

std::wstring SearchSnippet::text() const {
  std::wstring all;
  for (const SnippetPart& part : pieces) all += part.text;
  return all;
}

wxString SearchSnippet::html(const wxString& markOpen, const wxString& markClose) const {
  wxString out;
  for (const SnippetPart& part : pieces) {
    if (part.marked) out << markOpen;
    Coe::MessageMarkup::appendEscaped(part.text, out);
    if (part.marked) out << markClose;
  }
  return out;
}

}  // namespace BBS::Search
