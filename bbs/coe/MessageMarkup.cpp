/*
 * Rewrites a message field as bounded markup for the page. append goes from one "<" to the next,
 * hands the text between to the caller's writer, and writes each tag it knows anew in a fixed form
 * instead of copying it. ReplyAnchor::read recognises anchors, fontTagAt colours and tagAt the
 * plain tags. plainText is a separate and looser reading that drops whatever stands between "<"
 * and ">". The two keys are the only state, and append does not change them.
 */
#include "bbs/coe/MessageMarkup.h"

#include <optional>

#include "bbs/coe/ReplyAnchor.h"
#include "bbs/text/MarkupSearch.h"

namespace BBS::Coe {

namespace {

constexpr auto none = std::wstring_view::npos;

void appendView(wxString& out, std::wstring_view text) { out.append(text.data(), text.size()); }

wchar_t lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// Whether text holds the tag what (lower case) at position at, in any case.
bool tagAt(std::wstring_view text, std::size_t at, std::wstring_view what) {
  // at must not lie past the end of text, or the subtraction would wrap round and the loop would
  // read outside the view.
  if (text.size() - at < what.size()) return false;
  for (std::size_t i = 0; i < what.size(); ++i) {
    if (lower(text[at + i]) != what[i]) return false;
  }
  return true;
}

// One to 20 Latin letters, not checked against a list of colours. Letters alone cannot end the
// quoted attribute that append writes the value into.
bool isColourName(std::wstring_view value) {
  if (value.empty() || value.size() > 20) return false;
  for (const wchar_t c : value) {
    if (!((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))) return false;
  }
  return true;
}

bool isColourNumber(std::wstring_view value) {
  // "#" with three or six hexadecimal digits, as in "#fff" and "#ffffff".
  if (value.size() != 4 && value.size() != 7) return false;
  if (value[0] != L'#') return false;
  for (const wchar_t c : value.substr(1)) {
    if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'))) {
      return false;
    }
  }
  return true;
}

// The colour of a "<font color=...>" tag at text[at] and the tag's length;
// nothing when the tag is anything else (further attributes included).
std::optional<std::pair<std::wstring_view, std::size_t>> fontTagAt(std::wstring_view text,
                                                                   std::size_t at) {
  constexpr std::wstring_view opening = L"<font color=";
  if (!tagAt(text, at, opening)) return std::nullopt;
  std::size_t start = at + opening.size();
  std::size_t end = start;
  if (start < text.size() && (text[start] == L'"' || text[start] == L'\'')) {
    const wchar_t quote = text[start];
    ++start;
    end = start;
    while (end < text.size() && end - start <= 20 && text[end] != quote) ++end;
    // The scan also stops after 21 characters, so a long value is not read to its end. It is
    // refused here, or by the colour tests below if the quote happens to come right there.
    if (end >= text.size() || text[end] != quote) return std::nullopt;
    const std::wstring_view colour = text.substr(start, end - start);
    ++end;
    if (end >= text.size() || text[end] != L'>') return std::nullopt;
    if (!isColourName(colour) && !isColourNumber(colour)) return std::nullopt;
    // The length runs from "<" to ">" inclusive: 18 for <font color="red">, whose colour is the
    // view "red".
    return std::make_pair(colour, end + 1 - at);
  }
  while (end < text.size() && end - start <= 20 && text[end] != L'>') ++end;
  if (end >= text.size() || text[end] != L'>') return std::nullopt;
  const std::wstring_view colour = text.substr(start, end - start);
  if (!isColourName(colour) && !isColourNumber(colour)) return std::nullopt;
  return std::make_pair(colour, end + 1 - at);
}

// A character position at which a field may be cut: not inside a character
// reference, whose "&" would otherwise be shown alone.
std::size_t cutPosition(std::wstring_view text, std::size_t limit) {
  constexpr std::size_t longestReference = 10;
  const std::size_t from = limit > longestReference ? limit - longestReference : 0;
  // Looks back at most ten characters for an "&" that nothing has ended yet. With limit 100 and
  // "&gt;" starting at 98, the cut moves to 98; a ";", blank or tag bracket met first means no
  // reference is open, and limit stands.
  for (std::size_t i = limit; i > from; --i) {
    const wchar_t c = text[i - 1];
    if (c == L';' || c == L' ' || c == L'<' || c == L'>') break;
    if (c == L'&') return i - 1;
  }
  return limit;
}

std::size_t countLineBreaks(std::wstring_view text) {
  std::size_t count = 0;
  for (std::size_t at = text.find(L'<'); at != none; at = text.find(L'<', at + 1)) {
    if (tagAt(text, at, L"<br>")) ++count;
  }
  return count;
}

// format is given count as its only argument, so it must hold exactly one %zu.
void appendOmission(wxString& out, const wchar_t* format, std::size_t count) {
  out << L"<br><font color=\"#808080\">" << wxString::Format(format, count) << L"</font>";
}

}  // namespace

MessageMarkup::MessageMarkup(const wxString& pageBoardKey, const wxString& pageThreadKey)
    : boardKey(pageBoardKey.ToStdWstring()), threadKey(pageThreadKey.ToStdWstring()) {}

// An empty key matches whatever the anchor names, each key on its own: with only the board key
// set, any thread of that board counts as the page's.
bool MessageMarkup::linksInsidePage(std::wstring_view board, std::wstring_view thread) const {
  return (boardKey.empty() || board == boardKey) && (threadKey.empty() || thread == threadKey);
}

// writeText gets raw field text, its character references still in place, and is not called for an
// empty run. One stretch of text may reach it in several calls, because a "<" that starts no known
// tag splits it: "a<b" gives "a", then "&lt;" written here, then "b".
void MessageMarkup::append(std::wstring_view field, wxString& out, TextWriter writeText) const {
  std::size_t at = 0;
  std::size_t lineBreaks = 0;
  int fonts = 0;
  int smalls = 0;
  // Counted in characters of the field, tags included, not in what is written to out.
  const std::size_t limit = std::min(field.size(), maxCharacters);

  while (at < field.size()) {
    const std::size_t tag = field.find(L'<', at);
    const std::size_t textEnd = tag == none ? field.size() : tag;
    // The run of text crosses the limit, so its first part is written and the rest only counted.
    // Leaving by break, not return, lets the closes after the loop still be written.
    if (textEnd > limit) {
      const std::size_t cut = cutPosition(field, limit);
      if (cut > at) writeText(field.substr(at, cut - at), out);
      appendOmission(out, L"（長すぎるため、ここから先の %zu 文字を省略しました）",
                     field.size() - cut);
      break;
    }
    if (textEnd > at) writeText(field.substr(at, textEnd - at), out);
    if (tag == none) break;
    at = tag;

    // What the markup at this "<" is, and its length; none is text.
    enum class Kind { none, lineBreak, rule, anchor, font, fontEnd, small, smallEnd };
    Kind kind = Kind::none;
    std::size_t length = 0;
    std::optional<ReplyAnchor> anchor;
    std::optional<std::pair<std::wstring_view, std::size_t>> font;
    if (tagAt(field, at, L"<br>")) {
      kind = Kind::lineBreak;
      length = 4;
    } else if (tagAt(field, at, L"<hr>")) {
      kind = Kind::rule;
      length = 4;
    } else if ((anchor = ReplyAnchor::read(field, at))) {
      kind = Kind::anchor;
      length = anchor->length;
    } else if ((font = fontTagAt(field, at))) {
      kind = Kind::font;
      length = font->second;
    } else if (tagAt(field, at, L"</font>")) {
      kind = Kind::fontEnd;
      length = 7;
    } else if (tagAt(field, at, L"<small>")) {
      kind = Kind::small;
      length = 7;
    } else if (tagAt(field, at, L"</small>")) {
      kind = Kind::smallEnd;
      length = 8;
    }

    if (kind == Kind::none) {
      // Anything else that looks like a tag is shown as the text it is.
      out << L"&lt;";
      // Steps over the "<" alone, so what follows is read as text: "<table>" comes out as "&lt;"
      // and then "table>" through writeText.
      ++at;
      continue;
    }
    // A tag is kept whole or not at all, since half a tag would spoil the markup after it.
    if (at + length > limit) {
      appendOmission(out, L"（長すぎるため、ここから先の %zu 文字を省略しました）",
                     field.size() - at);
      break;
    }
    // Reached at the break after the last one allowed. It is counted with those behind it, so a
    // short field with 1005 breaks shows 1000 and reports 5 left out.
    if (kind == Kind::lineBreak && lineBreaks == maxLineBreaks) {
      appendOmission(out, L"（長すぎるため、ここから先の %zu 行を省略しました）",
                     countLineBreaks(field.substr(at)));
      break;
    }
    // Moved on before the switch, so a case that writes nothing still passes its tag and the loop
    // goes forward.
    at += length;
    switch (kind) {
      case Kind::lineBreak:
        ++lineBreaks;
        out << L"<br>";
        break;
      case Kind::rule:
        out << L"<hr>";
        break;
      case Kind::anchor:
        if (linksInsidePage(anchor->board, anchor->thread)) {
          // The numbers hold only digits, "-" and ",", as ReplyAnchor::read has checked, and shown
          // already has its ">>" as references, so neither needs escaping. ">>12-15" links to
          // "#12-15".
          out << L"<a href=\"#";
          appendView(out, anchor->numbers);
          out << L"\">";
          appendView(out, anchor->shown);
          out << L"</a>";
        } else {
          appendView(out, anchor->shown);
        }
        break;
      // Beyond the depth the service itself uses, colours and sizes are left
      // out, and so are closes without an opening.
      case Kind::font:
        // An opening that is left out is not counted either, so of five openings and five closes
        // the fifth close is dropped as well and the output stays balanced.
        if (fonts < maxNesting) {
          ++fonts;
          out << L"<font color=\"";
          appendView(out, font->first);
          out << L"\">";
        }
        break;
      case Kind::fontEnd:
        if (fonts > 0) {
          --fonts;
          out << L"</font>";
        }
        break;
      case Kind::small:
        if (smalls < maxNesting) {
          ++smalls;
          out << L"<small>";
        }
        break;
      case Kind::smallEnd:
        if (smalls > 0) {
          --smalls;
          out << L"</small>";
        }
        break;
      case Kind::none:
        break;
    }
  }
  // Closes what the field left open or a cut broke off, so that a colour or size does not run on
  // into whatever is appended to out next.
  for (; smalls > 0; --smalls) out << L"</small>";
  for (; fonts > 0; --fonts) out << L"</font>";
}

// Unlike append, this drops unknown tags instead of showing them: "a<b>c&lt;d" gives "ac<d".
std::wstring MessageMarkup::plainText(std::wstring_view field) {
  static constexpr std::pair<std::wstring_view, wchar_t> references[] = {
      {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'},
      {L"&#39;", L'\''}, {L"&nbsp;", L' '}};
  std::wstring text;
  text.reserve(field.size());
  for (std::size_t at = 0; at < field.size();) {
    const wchar_t c = field[at];
    if (c == L'<') {
      const std::size_t end = field.find(L'>', at);
      // A "<" with no ">" after it ends the text, and the rest of the field is left out.
      if (end == none) break;
      if (tagAt(field, at, L"<br>")) text += L'\n';
      at = end + 1;
      continue;
    }
    if (c == L'&') {
      bool resolved = false;
      // Each reference is resolved once and its result is not read again, so "&amp;lt;" gives
      // "&lt;" and not "<". A reference outside the table is copied as it stands.
      for (const auto& [reference, character] : references) {
        if (holdsAt(field, at, reference)) {
          text += character;
          at += reference.size();
          resolved = true;
          break;
        }
      }
      if (resolved) continue;
    }
    text += c;
    ++at;
  }
  return text;
}

// A single quote is left as it is, so the result fits text and attributes in double quotes, but
// not attributes in single quotes.
void MessageMarkup::appendEscaped(std::wstring_view text, wxString& out) {
  for (const wchar_t c : text) {
    switch (c) {
      case L'<':
        out << L"&lt;";
        break;
      case L'>':
        out << L"&gt;";
        break;
      case L'&':
        out << L"&amp;";
        break;
      case L'"':
        out << L"&quot;";
        break;
      default:
        out << c;
    }
  }
}

}  // namespace BBS::Coe
