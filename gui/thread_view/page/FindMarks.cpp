/*
 * Keeps the state of a find and turns its matches into places in the text a row shows. find()
 * replaces the matches and of() works out a row's marks on first request, so whatever changes the
 * matches must empty marks, or old places would be returned.
 */
#include "gui/thread_view/page/FindMarks.h"

#include <algorithm>

#include "bbs/text/TextFold.h"

void FindMarks::clear() {
  finder.clear();
  current = 0;
  chosen = false;
  marks.clear();
}

std::size_t FindMarks::find(const wxString& what) {
  finder.find(what);
  current = 0;
  chosen = false;
  marks.clear();
  return finder.count();
}

// current keeps its old number here, but with chosen false neither isCurrent() nor currentIndex()
// reports it.
void FindMarks::forgetMatches() {
  finder.forgetMatches();
  chosen = false;
  marks.clear();
}

void FindMarks::choose(std::size_t match) {
  current = match;
  chosen = true;
  marks.clear();
}

const std::vector<FindMarks::Mark>& FindMarks::of(std::size_t row, const RowText& text) {
  const auto known = marks.find(row);
  if (known != marks.end()) return known->second;
  // The entry is made before the matches are looked up, so a row without any is remembered as
  // empty too.
  std::vector<Mark>& found = marks[row];
  const auto [first, last] = finder.matchesOf(row);
  if (first == last) return found;
  // Where the matches, found in the folded text, stand in the row's text.
  std::vector<std::size_t> origins;
  const std::wstring folded = BBS::TextFold::fold(text(row), origins);
  const std::vector<std::size_t> characterOf = ThreadFind::characterOfUnits(folded);
  // A match's place goes from unit to character to origin; a place past the end of either table
  // takes its last entry.
  const auto characterAt = [&](std::size_t unit) {
    return characterOf[std::min<std::size_t>(unit, characterOf.size() - 1)];
  };
  const auto originOf = [&](std::size_t character) {
    return origins[std::min<std::size_t>(character, origins.size() - 1)];
  };
  for (std::size_t m = first; m < last; ++m) {
    const ThreadFind::Match& match = finder.match(m);
    found.push_back({originOf(characterAt(match.start)), originOf(characterAt(match.end)), m});
  }
  return found;
}

wxString FindMarks::textOf(std::size_t match, const RowText& text) {
  if (match >= finder.count()) return {};
  const std::size_t row = finder.match(match).row;
  for (const Mark& mark : of(row, text)) {
    if (mark.match == match) return wxString(text(row).substr(mark.start, mark.end - mark.start));
  }
  return {};
}
