#pragma once
// The fonts and colours of a message view's rows: the reader's thread font
// (or the toolkit's) in each style a row's text takes, with their measures,
// and a device context to measure text in without a window.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "bbs/coe/RichText.h"

class RowFonts {
 public:
  RowFonts();

  // Makes face (empty: the toolkit's) at pointSize (0 or less: the
  // toolkit's) the page's font; measures taken before are void then.
  void use(const wxString& face, int pointSize);
  // Changes each time the fonts do, so a measure can tell it is old.
  std::uint32_t generation() const { return changes; }

  const wxFont& font(const BBS::Coe::TextStyle& style);
  int ascent(const BBS::Coe::TextStyle& style);
  int descent(const BBS::Coe::TextStyle& style);
  wxColour colour(const BBS::Coe::TextStyle& style) const;

  // The height of a line and the width of a half-width character in the
  // page's font, from which heights are estimated.
  int lineHeight() { return ascent(plain) + descent(plain); }
  double unitWidth();

  // The width of text up to and including each of its characters, in
  // style's font.
  void measure(const BBS::Coe::TextStyle& style, const wxString& text, std::vector<int>& widths);

 private:
  struct Face {
    wxFont font;
    int ascent = 0;
    int descent = 0;
  };
  Face& face(const BBS::Coe::TextStyle& style);

  const BBS::Coe::TextStyle plain;
  wxFont base;
  wxBitmap pixel;  // what the measuring context draws on
  wxMemoryDC dc;
  std::array<std::optional<Face>, 2 * 2 * 2 * 7> faces;
  std::uint32_t changes = 1;
  double unit = 0;
};
