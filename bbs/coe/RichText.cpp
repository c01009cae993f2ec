/*
 * Reads message markup in one pass, taking stretches of text and tags in turn. Text goes through
 * addText, which folds blanks, and put, which extends or starts a run; takeTag turns tags into
 * line breaks, rules or entries on a stack of open styles. Blanks and breaks are only held back
 * when met and written once a further character of text arrives, which keeps them off the start
 * and end of the text. The two functions at the end share this reader, so the text with and
 * without runs comes out the same.
 */
#include "bbs/coe/RichText.h"

#include <algorithm>
#include <optional>

#include "bbs/coe/CharacterReferences.h"

namespace BBS::Coe {

namespace {

constexpr auto none = std::wstring_view::npos;

wchar_t lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// Only text is lowered, so lowerCase must already be in lower case to match.
bool sameLetters(std::wstring_view text, std::wstring_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != lowerCase[i]) return false;
  }
  return true;
}

bool isTagSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

// The tag's name in lower case, "/" first for a closing tag ("font", "/a").
std::wstring tagName(std::wstring_view tag) {
  std::wstring name;
  for (std::size_t i = 1; i < tag.size(); ++i) {
    const wchar_t c = tag[i];
    // A "/" ends the name unless it comes first, so "<br/>" gives "br" and "</a>" gives "/a".
    if (isTagSpace(c) || c == L'>' || (c == L'/' && !name.empty())) break;
    name += lower(c);
  }
  return name;
}

// The value of the tag's attribute name (lower case), quotes taken off.
std::optional<std::wstring_view> attribute(std::wstring_view tag, std::wstring_view name) {
  std::size_t at = 1;
  while (at < tag.size() && !isTagSpace(tag[at]) && tag[at] != L'>') ++at;
  while (at < tag.size()) {
    while (at < tag.size() && (isTagSpace(tag[at]) || tag[at] == L'/')) ++at;
    const std::size_t nameStart = at;
    while (at < tag.size() && !isTagSpace(tag[at]) && tag[at] != L'=' && tag[at] != L'>') ++at;
    const std::wstring_view found = tag.substr(nameStart, at - nameStart);
    if (found.empty()) return std::nullopt;
    while (at < tag.size() && isTagSpace(tag[at])) ++at;
    std::wstring_view value;
    if (at < tag.size() && tag[at] == L'=') {
      ++at;
      while (at < tag.size() && isTagSpace(tag[at])) ++at;
      // A quoted value ends only at the same kind of quote, so it may hold spaces and the other
      // kind.
      if (at < tag.size() && (tag[at] == L'"' || tag[at] == L'\'')) {
        const wchar_t quote = tag[at];
        const std::size_t end = tag.find(quote, at + 1);
        const std::size_t stop = end == none ? tag.size() : end;
        value = tag.substr(at + 1, stop - at - 1);
        at = end == none ? tag.size() : end + 1;
      } else {
        const std::size_t valueStart = at;
        while (at < tag.size() && !isTagSpace(tag[at]) && tag[at] != L'>') ++at;
        value = tag.substr(valueStart, at - valueStart);
      }
    }
    if (sameLetters(found, name)) return value;
  }
  return std::nullopt;
}

std::optional<std::int32_t> colourOf(std::wstring_view value) {
  static constexpr std::pair<std::wstring_view, std::int32_t> names[] = {
      {L"black", 0x000000}, {L"silver", 0xC0C0C0}, {L"gray", 0x808080},  {L"white", 0xFFFFFF},
      {L"maroon", 0x800000}, {L"red", 0xFF0000},   {L"purple", 0x800080}, {L"fuchsia", 0xFF00FF},
      {L"green", 0x008000}, {L"lime", 0x00FF00},   {L"olive", 0x808000},  {L"yellow", 0xFFFF00},
      {L"navy", 0x000080},  {L"blue", 0x0000FF},   {L"teal", 0x008080},   {L"aqua", 0x00FFFF}};
  if (!value.empty() && value[0] == L'#') {
    std::int32_t rgb = 0;
    for (const wchar_t c : value.substr(1)) {
      const int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                        : lower(c) >= L'a' && lower(c) <= L'f' ? lower(c) - L'a' + 10
                                                              : -1;
      if (digit < 0) return std::nullopt;
      rgb = rgb * 16 + digit;
    }
    if (value.size() == 7) return rgb;
    if (value.size() == 4) {
      // In the short form each digit is doubled by multiplying with 0x11: "#F60" has r = 0xF, g =
      // 6, b = 0 and gives 0xFF6600.
      const std::int32_t r = (rgb >> 8) & 0xF, g = (rgb >> 4) & 0xF, b = rgb & 0xF;
      return (r * 0x11) << 16 | (g * 0x11) << 8 | (b * 0x11);
    }
    return std::nullopt;
  }
  for (const auto& [name, rgb] : names) {
    if (sameLetters(value, name)) return rgb;
  }
  return std::nullopt;
}

// Takes an int so that a sum is limited before it is narrowed to eight bits.
std::int8_t clampSize(int size) { return static_cast<std::int8_t>(std::clamp(size, -2, 4)); }

// Text with references resolved, appended to out.
void appendResolved(std::wstring_view text, std::wstring& out) {
  for (std::size_t at = 0; at < text.size();) {
    wchar_t c = text[at];
    std::size_t length = 1;
    // When no reference can be read here, the "&" itself is kept and only that one character is
    // passed over.
    if (c == L'&' && !readReference(text, at, c, length)) {
      c = L'&';
      length = 1;
    }
    out += c;
    at += length;
  }
}

class Reader {
 public:
  explicit Reader(bool keepRuns) : withRuns(keepRuns) {}

  void read(std::wstring_view markup) {
    std::wstring resolved;
    std::size_t at = 0;
    while (at < markup.size()) {
      const std::size_t tag = markup.find(L'<', at);
      const std::size_t textEnd = tag == none ? markup.size() : tag;
      if (textEnd > at) {
        const std::wstring_view run = markup.substr(at, textEnd - at);
        // References are resolved after the markup has been cut at its tags, so a "<" that comes
        // from a reference is shown as text and never opens a tag. Text without "&" is passed on
        // uncopied.
        if (run.find(L'&') == none) {
          addText(run);
        } else {
          resolved.clear();
          appendResolved(run, resolved);
          addText(resolved);
        }
      }
      if (tag == none) break;
      const std::size_t tagEnd = markup.find(L'>', tag);
      // A "<" with no ">" after it ends the reading, and nothing from there on is shown.
      if (tagEnd == none) break;
      takeTag(markup.substr(tag, tagEnd + 1 - tag));
      at = tagEnd + 1;
    }
  }

  RichText rich;

 private:
  // Each entry holds the whole style in effect, not just what its tag changed, so closing a tag
  // needs no undoing: the entry below already has the style to return to.
  struct Open {
    std::wstring name;
    TextStyle style;  // in effect inside it
  };

  const TextStyle& style() const { return open.empty() ? plain : open.back().style; }

  // Equal styles share one entry, so put can compare runs by index alone. The search starts at the
  // newest entry.
  std::uint16_t styleIndex(const TextStyle& wanted) {
    for (std::size_t i = rich.styles.size(); i-- > 0;) {
      if (rich.styles[i] == wanted) return static_cast<std::uint16_t>(i);
    }
    rich.styles.push_back(wanted);
    return static_cast<std::uint16_t>(rich.styles.size() - 1);
  }

  // Appends c in the style given, to the run before when it has that style.
  void put(wchar_t c, std::uint16_t styleAt) {
    const auto place = static_cast<std::uint32_t>(rich.text.size());
    rich.text += c;
    if (!withRuns) return;
    if (!rich.items.empty() && rich.items.back().kind == RichText::Kind::text &&
        rich.items.back().style == styleAt && rich.items.back().end == place) {
      ++rich.items.back().end;
    } else {
      rich.items.push_back({RichText::Kind::text, styleAt, place, place + 1});
    }
  }

  void addText(std::wstring_view text) {
    std::uint16_t current = 0;
    bool known = false;
    for (const wchar_t c : text) {
      if (isBlank(c)) {
        // Blanks at the very start or after a break are dropped, and of several in a row only the
        // first counts. The space keeps the style it was met in: in "<u>a </u> b" it is
        // underlined.
        if (!rich.text.empty() && breaks == 0 && !pendingSpace) {
          pendingSpace = true;
          if (withRuns) pendingSpaceStyle = styleIndex(style());
        }
        continue;
      }
      // Tags fall between calls, so the style cannot change within one and is looked up once, at
      // the first character that is not blank.
      if (!known && withRuns) {
        current = styleIndex(style());
        known = true;
      }
      if (!rich.text.empty()) {
        // A break and a space are never both pending, since lineBreak clears the space and blanks
        // after a break are ignored: "a <br> <br> b" becomes "a", two line feeds, "b".
        if (breaks > 0) {
          rich.text.append(breaks, L'\n');
        } else if (pendingSpace) {
          put(L' ', pendingSpaceStyle);
        }
      }
      breaks = 0;
      pendingSpace = false;
      put(c, current);
    }
  }

  void lineBreak(RichText::Kind kind) {
    // Breaks before the first text are not counted for the text, but their items are still
    // recorded, so a view can draw them.
    if (!rich.text.empty()) ++breaks;
    pendingSpace = false;
    if (withRuns) rich.items.push_back({kind, 0, 0, 0});
  }

  // Closes the innermost open tag of that name along with everything opened inside it; a closing
  // tag that matches none is ignored.
  void close(std::wstring_view name) {
    for (std::size_t i = open.size(); i-- > 0;) {
      if (open[i].name == name) {
        open.resize(i);
        return;
      }
    }
  }

  void takeTag(std::wstring_view tag) {
    const std::wstring name = tagName(tag);
    if (name == L"br") return lineBreak(RichText::Kind::lineBreak);
    if (name == L"hr") return lineBreak(RichText::Kind::rule);
    if (!name.empty() && name[0] == L'/') return close(std::wstring_view(name).substr(1));
    // Breaks and rules shape the text and are handled above; the remaining tags change only style,
    // which matters only when runs are kept.
    if (!withRuns) return;
    // Starts from the style in effect, so nested tags add up.
    TextStyle next = style();
    if (name == L"b" || name == L"strong") {
      next.bold = true;
    } else if (name == L"i" || name == L"em") {
      next.italic = true;
    } else if (name == L"u") {
      next.underlined = true;
    } else if (name == L"small") {
      next.size = clampSize(next.size - 1);
    } else if (name == L"big") {
      next.size = clampSize(next.size + 1);
    } else if (name == L"font") {
      if (const auto colour = attribute(tag, L"color")) {
        if (const auto rgb = colourOf(*colour)) next.colour = *rgb;
      }
      if (const auto size = attribute(tag, L"size"); size && !size->empty()) {
        const bool relative = (*size)[0] == L'+' || (*size)[0] == L'-';
        int number = 0;
        bool valid = true;
        for (const wchar_t c : size->substr(relative ? 1 : 0)) {
          // The limit stops a long row of digits before number can overflow; the largest value
          // accepted is 1009.
          if (c < L'0' || c > L'9' || number > 100) {
            valid = false;
            break;
          }
          number = number * 10 + (c - L'0');
        }
        if (valid) {
          if ((*size)[0] == L'-') number = -number;
          // A signed size moves from the current one, an unsigned one counts from 3 as the page's
          // size: "+1" inside <big> gives 2, "5" gives 2 anywhere, and "7" gives 4.
          next.size = clampSize(relative ? next.size + number : number - 3);
        }
      }
    } else if (name == L"a") {
      const auto href = attribute(tag, L"href");
      if (!href) return;  // a link target only
      std::wstring target;
      appendResolved(*href, target);
      rich.links.push_back(std::move(target));
      // Each link gets its own entry, even for a repeated address, so neighbouring links never
      // merge into one run.
      next.link = static_cast<std::int32_t>(rich.links.size() - 1);
      next.colour = TextStyle::linkColour;
      next.underlined = true;
    } else {
      return;
    }
    // A font tag is pushed even if none of its attributes could be used; otherwise its closing tag
    // would end an outer font.
    open.push_back({name, next});
  }

  const bool withRuns;
  const TextStyle plain;
  std::vector<Open> open;
  std::size_t breaks = 0;  // since the last character of text
  bool pendingSpace = false;
  // Read only while pendingSpace is set; stays 0 when no runs are kept.
  std::uint16_t pendingSpaceStyle = 0;
};

}  // namespace

RichText readRichText(std::wstring_view markup) {
  Reader reader(true);
  reader.read(markup);
  // Items for breaks and rules carry style 0, so there is at least one style even when the markup
  // holds no text.
  if (reader.rich.styles.empty()) reader.rich.styles.emplace_back();
  return std::move(reader.rich);
}

std::wstring shownText(std::wstring_view markup) {
  Reader reader(false);
  reader.read(markup);
  return std::move(reader.rich.text);
}

}  // namespace BBS::Coe
