#include "bbs/list_maker/board_list/BoardListText.h"

#include <algorithm>
#include <cstdint>

namespace BBS::ListMaker {

namespace {

// No character of a value takes more than six bytes ("&quot;").
constexpr std::size_t maxBytesPerCharacter = 6;

char* writeText(char* out, std::string_view text) {
  for (const char c : text) *out++ = c;
  return out;
}

char* writeThreeBytes(char* out, std::uint32_t c) {
  out[0] = static_cast<char>(0xE0 | (c >> 12));
  out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (c & 0x3F));
  return out + 3;
}

// Everything but plain ASCII and the kana and kanji of U+0800 to U+D7FF.
char* writeUncommon(char* out, std::uint32_t c) {
  switch (c) {
    case '&':
      return writeText(out, "&amp;");
    case '<':
      return writeText(out, "&lt;");
    case '"':
      return writeText(out, "&quot;");
    case '\t':
      return writeText(out, "&#9;");
    case '\n':
      return writeText(out, "&#10;");
    case '\r':
      return writeText(out, "&#13;");
    default:
      break;
  }
  if (c < 0x80) return writeThreeBytes(out, 0xFFFD);  // a control character XML cannot hold
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return out + 2;
  }
  // Surrogates, U+FFFE, U+FFFF and anything past U+10FFFF XML cannot hold.
  if ((c >= 0xD800 && c < 0xE000) || c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) {
    return writeThreeBytes(out, 0xFFFD);
  }
  if (c < 0x10000) return writeThreeBytes(out, c);
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return out + 4;
}

bool isPlainAscii(std::uint32_t c) {
  return c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '"';
}

// Whether every character of value is plain ASCII, looked at without a
// branch per character so that the compiler compares several at a time.
bool allPlainAscii(std::wstring_view value) {
  unsigned other = 0;
  for (const wchar_t c : value) {
    other |=
        static_cast<unsigned>((c < 0x20) | (c > 0x7F) | (c == L'&') | (c == L'<') | (c == L'"'));
  }
  return other == 0;
}

char* writeValue(char* out, std::wstring_view value) {
  if (allPlainAscii(value)) {  // most addresses
    for (std::size_t i = 0; i < value.size(); ++i) out[i] = static_cast<char>(value[i]);
    return out + value.size();
  }
  for (const wchar_t character : value) {
    const auto c = static_cast<std::uint32_t>(character);
    if (isPlainAscii(c)) {
      *out++ = static_cast<char>(c);
    } else if (c >= 0x800 && c < 0xD800) {
      out = writeThreeBytes(out, c);  // most of a name
    } else {
      out = writeUncommon(out, c);
    }
  }
  return out;
}

// Writes a line of markup and values, text after text, into room made once.
// The text's string is kept longer than its used part and grown by doubling,
// so that room is not filled with zeros line after line.
class LineWriter {
 public:
  LineWriter(std::string& buffer, std::size_t& bufferUsed, std::size_t roomNeeded)
      : text(buffer), used(bufferUsed) {
    if (text.size() - used < roomNeeded) text.resize(std::max(text.size() * 2, used + roomNeeded));
    at = text.data() + used;
  }
  ~LineWriter() { used = static_cast<std::size_t>(at - text.data()); }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  LineWriter& markup(std::string_view part) {
    at = writeText(at, part);
    return *this;
  }
  LineWriter& value(std::wstring_view part) {
    at = writeValue(at, part);
    return *this;
  }

 private:
  std::string& text;
  std::size_t& used;
  char* at;
};

}  // namespace

BoardListText::BoardListText() {
  LineWriter(text, used, 64).markup("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BoardList>\n");
}

void BoardListText::openCategory(std::wstring_view name) {
  constexpr std::string_view close = "    </category>\n";
  constexpr std::string_view open = "    <category name=\"";
  LineWriter line(text, used, close.size() + open.size() + 3 + name.size() * maxBytesPerCharacter);
  if (inCategory) line.markup(close);
  line.markup(open).value(name).markup("\">\n");
  inCategory = true;
}

void BoardListText::addBoard(std::wstring_view url, std::wstring_view name, unsigned id) {
  constexpr std::string_view start = "        <board Url=\"";
  constexpr std::string_view between = "\" Name=\"";
  constexpr std::string_view idStart = "\" Id=\"";
  constexpr std::string_view end = "\"/>\n";
  char digits[16];
  char* const digitsEnd = digits + sizeof digits;
  char* digitsStart = digitsEnd;
  do {
    *--digitsStart = static_cast<char>('0' + id % 10);
    id /= 10;
  } while (id != 0);
  LineWriter(text, used,
             start.size() + between.size() + idStart.size() + end.size() + sizeof digits +
                 (url.size() + name.size()) * maxBytesPerCharacter)
      .markup(start)
      .value(url)
      .markup(between)
      .value(name)
      .markup(idStart)
      .markup(std::string_view(digitsStart, static_cast<std::size_t>(digitsEnd - digitsStart)))
      .markup(end);
}

void BoardListText::reserveMore(std::size_t bytes) {
  if (text.size() - used < bytes) text.resize(used + bytes);
}

const std::string& BoardListText::finish() {
  LineWriter(text, used, 32).markup(inCategory ? "    </category></BoardList>" : "</BoardList>");
  inCategory = false;
  text.resize(used);
  return text;
}

}  // namespace BBS::ListMaker
