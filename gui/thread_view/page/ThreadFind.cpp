/*
 * Keeps the folded text of the rows in one string, with rowStarts telling where each row begins,
 * and searches that string for the folded needle. A hit is turned from a place in the whole string
 * into a row and a place within it. Rows must be appended in order, as the matches are kept sorted
 * by row and matchesOf looks them up by halving.
 */
#include "gui/thread_view/page/ThreadFind.h"

#include <algorithm>

#include "bbs/text/TextFold.h"

namespace {

// Where wchar_t has 32 bits, a character past 0xFFFF becomes a surrogate pair: 0x1F600 leaves
// 0xF600 above, which gives 0xD83D and 0xDE00.
void appendUtf16(std::u16string& out, std::wstring_view text) {
  for (const wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    if (code < 0x10000) {
      out += static_cast<char16_t>(code);
    } else {
      const std::uint32_t above = code - 0x10000;
      out += static_cast<char16_t>(0xD800 + (above >> 10));
      out += static_cast<char16_t>(0xDC00 + (above & 0x3FF));
    }
  }
}

}  // namespace

void ThreadFind::clear() {
  folded.clear();
  rowStarts.clear();
  searchedRows = 0;
  forgetMatches();
}

void ThreadFind::reserve(std::size_t rows, std::size_t characters) {
  folded.reserve(folded.size() + characters + rows);
  rowStarts.reserve(rowStarts.size() + rows);
}

void ThreadFind::appendRow(const std::wstring& shownText) {
  rowStarts.push_back(folded.size());
  appendUtf16(folded, BBS::TextFold::fold(shownText));
  // No find text holds a NUL, so no match runs into the next row.
  folded += L'\0';
}

std::size_t ThreadFind::find(const wxString& what) {
  forgetMatches();
  needle.clear();
  appendUtf16(needle, BBS::TextFold::fold(std::wstring_view(what.wx_str(), what.length())));
  findFrom(0);
  return matches.size();
}

void ThreadFind::findInNewRows() { findFrom(searchedRows); }

void ThreadFind::forgetMatches() {
  needle.clear();
  matches.clear();
  overflow = false;
  searchedRows = 0;
}

void ThreadFind::findFrom(std::size_t firstRow) {
  // Noted before the early return, so that findInNewRows goes on after the rows indexed by now.
  searchedRows = rowStarts.size();
  if (needle.empty() || firstRow >= rowStarts.size() || overflow) return;
  std::size_t row = firstRow;
  // The search resumes after the whole match, so matches never overlap: "aa" is found twice in
  // "aaaa", at 0 and 2.
  for (std::size_t at = folded.find(needle, rowStarts[firstRow]); at != std::u16string::npos;
       at = folded.find(needle, at + needle.size())) {
    // Checked with a further match in hand, so exactly maxMatches matches do not count as capped.
    if (matches.size() == maxMatches) {
      overflow = true;
      return;
    }
    while (row + 1 < rowStarts.size() && rowStarts[row + 1] <= at) ++row;
    const std::size_t start = at - rowStarts[row];
    matches.push_back({static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(start),
                       static_cast<std::uint32_t>(start + needle.size())});
  }
}

std::pair<std::size_t, std::size_t> ThreadFind::matchesOf(std::size_t row) const {
  const auto byRow = [](const Match& match, std::size_t r) { return match.row < r; };
  const auto first = std::lower_bound(matches.begin(), matches.end(), row, byRow);
  const auto last = std::lower_bound(first, matches.end(), row + 1, byRow);
  return {static_cast<std::size_t>(first - matches.begin()),
          static_cast<std::size_t>(last - matches.begin())};
}

std::vector<std::size_t> ThreadFind::characterOfUnits(std::wstring_view folded) {
  std::vector<std::size_t> characters;
  characters.reserve(folded.size() + 1);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    characters.push_back(i);
    // Such a character took two units in the index, so both point back to it.
    if (static_cast<std::uint32_t>(folded[i]) >= 0x10000) characters.push_back(i);
  }
  characters.push_back(folded.size());
  return characters;
}
