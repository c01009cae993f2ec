#pragma once
// Finding text in every row of a message view without laying any out: each
// row's shown text, folded (see BBS::TextFold), is kept in one index, in
// UTF-16 for half the room, and a find walks the index once. The matches are kept as places in the rows'
// folded texts, in order, up to a cap: past it the rest are left unmarked,
// and the view says so.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ThreadFind {
 public:
  static constexpr std::size_t maxMatches = 100000;

  struct Match {
    std::uint32_t row;
    // In UTF-16 units of the row's folded text (see characterOfUnits).
    std::uint32_t start;
    std::uint32_t end;
  };

  // The index.
  void clear();
  // Room for rows more rows of characters more characters, so that the
  // index is not copied while it grows.
  void reserve(std::size_t rows, std::size_t characters);
  // Adds the next row, given its shown text.
  void appendRow(const std::wstring& shownText);
  std::size_t indexedRows() const { return rowStarts.size(); }

  // Finds what (folded) in every indexed row; an empty what finds nothing.
  // Returns how many matches are kept.
  std::size_t find(const wxString& what);
  // Finds the text found last in the rows indexed since, adding their
  // matches after the others (within the cap).
  void findInNewRows();
  void forgetMatches();

  std::size_t count() const { return matches.size(); }
  // Whether there were more matches than are kept.
  bool capped() const { return overflow; }
  const Match& match(std::size_t index) const { return matches[index]; }
  // The indexes [first, last) of the matches in row.
  std::pair<std::size_t, std::size_t> matchesOf(std::size_t row) const;
  bool active() const { return !needle.empty(); }

  // For each UTF-16 unit of folded (a row's folded text), the character it
  // is part of, and one entry more, at the end, holding folded's length.
  static std::vector<std::size_t> characterOfUnits(std::wstring_view folded);

 private:
  void findFrom(std::size_t row);

  std::u16string folded;  // every row's folded text, each followed by a NUL
  std::vector<std::size_t> rowStarts;
  std::u16string needle;
  std::size_t searchedRows = 0;
  std::vector<Match> matches;
  bool overflow = false;
};
