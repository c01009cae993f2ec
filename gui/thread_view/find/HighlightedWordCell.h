#pragma once
// A word of a laid-out page with found text marked: it takes the place of
// the page's own word cell, with the same text, size, place and link, and
// paints a background behind each marked part before its text.

#include <wx/html/htmlcell.h>

#include <cstddef>
#include <vector>

class HighlightedWordCell : public wxHtmlWordCell {
 public:
  struct Mark {
    std::size_t start;  // characters of the word
    std::size_t end;
    std::size_t match;  // which match of the page the mark belongs to
    bool current;
  };

  // A cell like original, whose text is word. dc only serves the base
  // class, which measures the word; the original's measures are kept.
  HighlightedWordCell(const wxHtmlWordCell& original, const wxString& word, const wxDC& dc);

  std::vector<Mark>& marks() { return markList; }

  void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;
  bool IsLinebreakAllowed() const override { return linebreakAllowed; }

 private:
  std::vector<Mark> markList;
  bool linebreakAllowed;
};
