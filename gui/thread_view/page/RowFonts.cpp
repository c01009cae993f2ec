/*
 * Builds the font for a text style on first use, keeps it with its ascent and descent, and
 * measures text through a memory context. use() drops the cached faces and raises the generation,
 * by which RowLayout knows to measure again.
 */
#include "gui/thread_view/page/RowFonts.h"

#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace {

// The size of each step from the page's size, as the toolkit's HTML view
// scales its font sizes.
constexpr double sizeFactors[] = {0.75, 0.83, 1.0, 1.2, 1.44, 1.73, 2.0};

const wxColour linkColour(0, 0, 255);

}  // namespace

// The context can measure only with a bitmap selected; one pixel is enough, as nothing is drawn on
// it.
RowFonts::RowFonts() : base(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT)), pixel(1, 1) {
  dc.SelectObject(pixel);
}

// References handed out by font() point into faces, so they end here and must not be kept across
// this call.
void RowFonts::use(const wxString& faceName, int pointSize) {
  base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (!faceName.empty()) base.SetFaceName(faceName);
  if (pointSize > 0) base.SetPointSize(pointSize);
  for (auto& entry : faces) entry.reset();
  unit = 0;
  ++changes;
}

RowFonts::Face& RowFonts::face(const BBS::Coe::TextStyle& style) {
  const int size = std::clamp<int>(style.size, -2, 4) + 2;
  // Sizes -2 to 4 become 0 to 6, which with three flags fills the 56 slots: size 0, bold and
  // underlined, gives (2 * 2 + 1) * 4 + 1 = 21.
  const std::size_t key = (static_cast<std::size_t>(size) * 2 + style.bold) * 4 +
                          style.italic * 2 + style.underlined;
  std::optional<Face>& entry = faces[key];
  if (!entry) {
    Face made;
    made.font = base;
    // With a base of 10 points, size 1 takes the factor 1.2 and gives 12; size -1 gives 8.3,
    // rounded to 8.
    if (size != 2) {
      made.font.SetFractionalPointSize(
          std::max(1.0, std::round(base.GetFractionalPointSize() * sizeFactors[size])));
    }
    if (style.bold) made.font.SetWeight(wxFONTWEIGHT_BOLD);
    if (style.italic) made.font.SetStyle(wxFONTSTYLE_ITALIC);
    if (style.underlined) made.font.SetUnderlined(true);
    dc.SetFont(made.font);
    wxCoord width = 0, height = 0, descent = 0;
    dc.GetTextExtent(L"Hg\x3042", &width, &height, &descent);
    made.descent = descent;
    made.ascent = std::max(1, height - descent);
    entry = std::move(made);
  }
  return *entry;
}

const wxFont& RowFonts::font(const BBS::Coe::TextStyle& style) { return face(style).font; }

int RowFonts::ascent(const BBS::Coe::TextStyle& style) { return face(style).ascent; }

int RowFonts::descent(const BBS::Coe::TextStyle& style) { return face(style).descent; }

wxColour RowFonts::colour(const BBS::Coe::TextStyle& style) const {
  if (style.colour == BBS::Coe::TextStyle::linkColour) return linkColour;
  if (style.colour < 0) return *wxBLACK;
  // The number packs red, green and blue from the top: 0xFF8000 gives 255, 128, 0.
  return wxColour((style.colour >> 16) & 0xFF, (style.colour >> 8) & 0xFF, style.colour & 0xFF);
}

double RowFonts::unitWidth() {
  if (unit <= 0) {
    dc.SetFont(font(plain));
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(L"\x3042\x3042\x3042\x3042\x3042\x3042\x3042\x3042\x3042\x3042", &width,
                     &height);
    // Ten wide characters count as twenty half-width ones, so 160 pixels give 8.
    unit = std::max(1.0, width / 20.0);
  }
  return unit;
}

void RowFonts::measure(const BBS::Coe::TextStyle& style, const wxString& text,
                       std::vector<int>& widths) {
  dc.SetFont(font(style));
  wxArrayInt partial;
  dc.GetPartialTextExtents(text, partial);
  widths.assign(partial.begin(), partial.end());
  // RowLayout reads one width for each character, so a shorter answer is padded with its last
  // total.
  widths.resize(text.length(), widths.empty() ? 0 : widths.back());
}
