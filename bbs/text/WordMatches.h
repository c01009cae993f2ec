#pragma once
// Where a find matches in a text made of words, compared folded as the
// reader expects (see TextFold), each match cut at the words it covers, so
// that the part of each word can be marked where the word is shown. The
// text holds the words' texts in order, with other characters (a line feed
// where a block ends) between some of them: a match may run from one word
// into the next, and a part of it outside every word is not marked.

#include <cstddef>
#include <string_view>
#include <vector>

namespace BBS {

struct WordMatches {
  // A word's place in the text.
  struct Word {
    std::size_t start;
    std::size_t length;
  };
  // The part of one word that one match covers.
  struct Mark {
    std::size_t start;  // characters of the word
    std::size_t end;
    std::size_t match;  // an index into matches
  };
  struct MarkedWord {
    std::size_t word;  // an index into the words given
    std::vector<Mark> marks;
  };
  // A match: the first and last of marked it covers.
  struct Match {
    std::size_t firstMarked;
    std::size_t lastMarked;
  };

  // The words that hold any match, and the matches, both in text order.
  std::vector<MarkedWord> marked;
  std::vector<Match> matches;

  // Every match of what in text; words in text order, none overlapping
  // another. Nothing for an empty what, or one that folds to nothing.
  static WordMatches find(std::wstring_view text, const std::vector<Word>& words,
                          std::wstring_view what);
};

}  // namespace BBS
