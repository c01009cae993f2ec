#pragma once
// What a find marks in a message view: the index of the rows' text and its
// matches (ThreadFind), the match made current, and each row's marks as
// places in the text the row shows, worked out for a row when it is drawn
// and kept until the matches change.

#include <wx/string.h>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gui/thread_view/page/ThreadFind.h"

class FindMarks {
 public:
  // A match in a row, as places in the row's shown text.
  struct Mark {
    std::size_t start;
    std::size_t end;
    std::size_t match;
  };
  // The text a row shows, from which its marks are placed.
  using RowText = std::function<std::wstring(std::size_t row)>;

  ThreadFind& index() { return finder; }
  const ThreadFind& index() const { return finder; }

  // Forgets the index and the matches, as for a new page.
  void clear();
  // Finds what in the rows indexed; no match is current.
  std::size_t find(const wxString& what);
  // Takes the matches away, leaving the index.
  void forgetMatches();
  // The matches found changed (rows indexed since the find were searched).
  void matchesChanged() { marks.clear(); }

  void choose(std::size_t match);
  bool isCurrent(std::size_t match) const { return chosen && match == current; }
  // The current match; -1 when none is.
  int currentIndex() const { return chosen ? static_cast<int>(current) : -1; }

  const std::vector<Mark>& of(std::size_t row, const RowText& text);
  // The text of match, as its row shows it.
  wxString textOf(std::size_t match, const RowText& text);

 private:
  ThreadFind finder;
  std::size_t current = 0;
  bool chosen = false;
  // The marks of the rows drawn since the matches last changed.
  std::unordered_map<std::size_t, std::vector<Mark>> marks;
};
