#pragma once
// One row of a message view laid out by the toolkit: its cells, and for each
// character of its words the place of that character in the row's shown text
// (see MessageText), so that a find's matches and a selection, both kept as
// places in the text, are drawn on the cells, and a point on a cell gives a
// place in the text.

#include <wx/html/htmlcell.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class LaidOutRow {
 public:
  // A part of one word to be drawn: characters [from, to) of word.
  struct WordPart {
    const wxHtmlWordCell* cell;
    std::size_t from;
    std::size_t to;
  };

  LaidOutRow(std::unique_ptr<wxHtmlContainerCell> root, const std::wstring& text);
  ~LaidOutRow();
  LaidOutRow(const LaidOutRow&) = delete;
  LaidOutRow& operator=(const LaidOutRow&) = delete;

  wxHtmlContainerCell& root() { return *rootCell; }
  const wxHtmlContainerCell& root() const { return *rootCell; }
  // Lays the cells out again for width; nothing is measured again.
  void layOut(int width);
  int width() const { return laidOutWidth; }
  int height() const { return rootCell->GetHeight(); }

  // The parts of words that show text [start, end).
  std::vector<WordPart> partsOf(std::size_t start, std::size_t end) const;
  // The place in the text of character index of cell (index may be the
  // word's length: the place after it).
  std::size_t textPlace(const wxHtmlCell* cell, std::size_t index) const;

  // The text of a word cell of this row.
  static const wxString& wordOf(const wxHtmlWordCell& cell);

 private:
  struct Word {
    const wxHtmlWordCell* cell;
    std::size_t firstChar;  // into places
    std::size_t length;
  };

  std::unique_ptr<wxHtmlContainerCell> rootCell;
  int laidOutWidth = -1;
  std::vector<Word> words;
  // For each character of each word, its place in the text; a blank
  // character takes the place after the character before it.
  std::vector<std::size_t> places;
};
