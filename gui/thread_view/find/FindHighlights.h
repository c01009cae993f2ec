#pragma once
// The matches of a find in a laid-out page, marked where they stand. Each
// word cell that holds (part of) a match is swapped for a highlighted copy
// of the same size in the page's cell tree, so nothing is laid out again,
// however long the page; clearing swaps the originals back. What matches
// where is BBS::WordMatches' to say.

#include <wx/string.h>

#include <cstddef>
#include <memory>
#include <vector>

class HighlightedWordCell;
class wxHtmlCell;
class wxHtmlContainerCell;
class wxHtmlWordCell;

class FindHighlights {
 public:
  FindHighlights();
  ~FindHighlights();
  FindHighlights(const FindHighlights&) = delete;
  FindHighlights& operator=(const FindHighlights&) = delete;

  // Clears any earlier marks, then marks every match of what in the page
  // under root and returns how many there are. None is current yet.
  std::size_t mark(wxHtmlContainerCell& root, const wxString& what);
  // Puts the page's own cells back.
  void clear();
  // The page the marks stood in is gone (its cells with it): drops what
  // was kept for it without touching any cell.
  void forget();

  std::size_t count() const { return matches.size(); }
  // Makes match index the one drawn apart and returns its first cell (null
  // when there is no such match).
  const wxHtmlCell* setCurrent(std::size_t index);

 private:
  struct Replacement;
  struct Match {
    std::size_t firstReplacement;
    std::size_t lastReplacement;
  };

  std::vector<Replacement> replacements;  // in page order
  std::vector<Match> matches;
  std::size_t current = 0;
};
