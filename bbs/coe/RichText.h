#pragma once
// A piece of page markup read into what a view draws: the text it shows,
// in runs of one style each, with the line breaks and rules between them.
// The markup the translator writes is small (line breaks, rules, bold,
// colours, sizes, links), so a view lays this out itself and never needs a
// general HTML engine for a message. Tags it does not know are left out,
// their text kept.
//
// The text is the one finding and copying work on: tags gone, character
// references resolved, runs of white space as one space, each line trimmed,
// a line feed where a line breaks, and no line feed before the first text
// or after the last. Runs index into it; the line feeds between runs belong
// to none.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BBS::Coe {

struct TextStyle {
  // The colour a link takes unless a colour is given inside it.
  static constexpr std::int32_t linkColour = -2;
  static constexpr std::int32_t defaultColour = -1;

  bool bold = false;
  bool italic = false;
  bool underlined = false;
  // Steps from the page's size, as HTML font sizes go (-2 to +4).
  std::int8_t size = 0;
  // 0xRRGGBB, or one of the two above.
  std::int32_t colour = defaultColour;
  // Into RichText::links; -1: none.
  std::int32_t link = -1;

  bool operator==(const TextStyle& other) const {
    return bold == other.bold && italic == other.italic && underlined == other.underlined &&
           size == other.size && colour == other.colour && link == other.link;
  }
};

struct RichText {
  enum class Kind : std::uint8_t { text, lineBreak, rule };
  struct Item {
    Kind kind;
    std::uint16_t style;  // into styles, for text
    std::uint32_t start;  // [start, end) of text, for text
    std::uint32_t end;
  };

  std::wstring text;
  std::vector<Item> items;
  std::vector<TextStyle> styles;
  std::vector<std::wstring> links;
};

// markup read as described above.
RichText readRichText(std::wstring_view markup);

// Only the text readRichText gives.
std::wstring shownText(std::wstring_view markup);

// Whether a view shows c as blank between words.
inline bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

}  // namespace BBS::Coe
