/*
 * Recognises one reply anchor, strictly from left to right, and gives nothing as soon as a part
 * does not fit. readAttributes checks the tag and picks out its href, readAddress takes board and
 * thread from that, and numbersAt checks the numbers both in the address and in the shown text.
 * The numbers handed back are the shown ones. The result's board, thread, numbers and shown text
 * are views into the text given to read, which must outlive them.
 */
#include "bbs/coe/ReplyAnchor.h"

#include <algorithm>

#include "bbs/text/MarkupSearch.h"

namespace BBS::Coe {

namespace {

// Longer than any anchor the service writes; what is longer is no anchor.
constexpr std::size_t maxTagLength = 512;
// Numbers this long still fit in 32 bits.
constexpr std::size_t maxNumberDigits = 9;
constexpr std::size_t maxListedNumbers = 32;

bool isSpace(wchar_t c) { return c == L' ' || c == L'\t'; }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isBoardCharacter(wchar_t c) {
  return isDigit(c) || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
}
bool isNameCharacter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'-' || c == L'_';
}

// lowerCase must be given in lower case, since only text is folded, and only its Latin letters.
bool equalsNoCase(std::wstring_view text, std::wstring_view lowerCase) {
  if (text.size() != lowerCase.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    if (c >= L'A' && c <= L'Z') c = c - L'A' + L'a';
    if (c != lowerCase[i]) return false;
  }
  return true;
}

// The length of the run of digits at text[at], 0 when none or too long.
std::size_t digitsAt(std::wstring_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && isDigit(text[end])) ++end;
  const std::size_t length = end - at;
  // A run that is too long counts as none instead of being cut, so a ten-digit number makes the
  // whole anchor fail and does not link to its first nine digits.
  return length > maxNumberDigits ? 0 : length;
}

// The length of "12", "12-15" or "12,14,20" at text[at]; 0 when none.
std::size_t numbersAt(std::wstring_view text, std::size_t at) {
  std::size_t end = at;
  std::size_t numbers = 0;
  for (;;) {
    const std::size_t digits = digitsAt(text, end);
    // One number too many refuses the whole list, not just its tail.
    if (digits == 0 || ++numbers > maxListedNumbers) return 0;
    end += digits;
    // A separator belongs to the list only when a digit follows: "12-15" gives 5, but "12," gives
    // 2 and leaves the comma to the caller. Both separators may be mixed, so "1-3,7" gives 5.
    if (end + 1 < text.size() && (text[end] == L'-' || text[end] == L',') &&
        isDigit(text[end + 1])) {
      ++end;
      continue;
    }
    return end - at;
  }
}

// Reads "../test/read.cgi/<board>/<thread>/<numbers>[/]" (or with the path
// taken from the server's root) into anchor; false when href is not that.
bool readAddress(std::wstring_view href, ReplyAnchor& anchor) {
  for (const std::wstring_view prefix : {L"../test/read.cgi/", L"/test/read.cgi/"}) {
    if (href.substr(0, prefix.size()) != prefix) continue;
    std::size_t at = prefix.size();
    std::size_t end = at;
    while (end < href.size() && isBoardCharacter(href[end])) ++end;
    // The board needs at least one character and a "/" behind it; the thread below is held to the
    // same, with digits only.
    if (end == at || end >= href.size() || href[end] != L'/') return false;
    anchor.board = href.substr(at, end - at);
    at = end + 1;
    end = at;
    while (end < href.size() && isDigit(href[end])) ++end;
    if (end == at || end >= href.size() || href[end] != L'/') return false;
    anchor.thread = href.substr(at, end - at);
    at = end + 1;
    const std::size_t numbers = numbersAt(href, at);
    if (numbers == 0) return false;
    at += numbers;
    // Nothing but a single "/" may follow the numbers: an address ending in "/12" or "/12/"
    // passes, one ending in "/12/x" does not.
    return at == href.size() || (at + 1 == href.size() && href[at] == L'/');
  }
  return false;
}

// Reads the attributes of the tag from text[at] up to its ">", noting the
// href; gives the position after ">", or npos when the tag is malformed.
std::size_t readAttributes(std::wstring_view text, std::size_t at, std::wstring_view& href,
                           bool& hrefSeen) {
  // Bounds the scan, so a "<a " that is not closed costs at most this many steps and not the whole
  // field.
  const std::size_t limit = std::min(text.size(), at + maxTagLength);
  for (;;) {
    const std::size_t before = at;
    while (at < limit && isSpace(text[at])) ++at;
    if (at >= limit) return std::wstring_view::npos;
    if (text[at] == L'>') return at + 1;
    // Attributes are apart from each other and from the tag's name.
    if (at == before) return std::wstring_view::npos;
    const std::size_t nameStart = at;
    while (at < limit && isNameCharacter(text[at])) ++at;
    if (at == nameStart) return std::wstring_view::npos;
    const std::wstring_view name = text.substr(nameStart, at - nameStart);
    std::wstring_view value;
    // Kept for an attribute without a value. Looking for "=" passes the blanks after the name, and
    // the next round must find them again, or it would take the next attribute for one that is not
    // set apart.
    std::size_t afterName = at;
    while (at < limit && isSpace(text[at])) ++at;
    if (at < limit && text[at] == L'=') {
      ++at;
      while (at < limit && isSpace(text[at])) ++at;
      if (at >= limit) return std::wstring_view::npos;
      const wchar_t quote = text[at];
      if (quote == L'"' || quote == L'\'') {
        const std::size_t valueStart = ++at;
        while (at < limit && text[at] != quote && text[at] != L'<' && text[at] != L'>') ++at;
        // The scan also stops at "<" and ">", so a quoted value holding either makes the tag
        // malformed.
        if (at >= limit || text[at] != quote) return std::wstring_view::npos;
        value = text.substr(valueStart, at - valueStart);
        ++at;
      } else {
        const std::size_t valueStart = at;
        while (at < limit && !isSpace(text[at]) && text[at] != L'>' && text[at] != L'<' &&
               text[at] != L'"' && text[at] != L'\'') {
          ++at;
        }
        // A value without quotes cannot be empty, whereas "" in quotes can.
        if (at == valueStart) return std::wstring_view::npos;
        value = text.substr(valueStart, at - valueStart);
      }
    } else {
      at = afterName;
    }
    if (equalsNoCase(name, L"href")) {
      // A second href refuses the tag, so there is no choice to make between two addresses.
      if (hrefSeen) return std::wstring_view::npos;
      hrefSeen = true;
      href = value;
    }
  }
}

}  // namespace

std::optional<ReplyAnchor> ReplyAnchor::read(std::wstring_view text, std::size_t at) {
  // The blank after the name keeps out other tags that begin with "a", such as "<abbr>".
  if (at + 2 >= text.size() || text[at] != L'<' || (text[at + 1] != L'a' && text[at + 1] != L'A') ||
      !isSpace(text[at + 2])) {
    return std::nullopt;
  }
  std::wstring_view href;
  bool hrefSeen = false;
  // Starts at the blank itself, not after it, because readAttributes wants a blank ahead of the
  // first attribute.
  const std::size_t inner = readAttributes(text, at + 2, href, hrefSeen);
  ReplyAnchor anchor;
  if (inner == std::wstring_view::npos || !hrefSeen || !readAddress(href, anchor)) {
    return std::nullopt;
  }

  // The field holds the two ">" as references, and they must come straight after the tag, with the
  // numbers straight after them.
  constexpr std::wstring_view marks = L"&gt;&gt;";
  if (!holdsAt(text, inner, marks)) return std::nullopt;
  const std::size_t numbers = numbersAt(text, inner + marks.size());
  if (numbers == 0) return std::nullopt;
  std::size_t end = inner + marks.size() + numbers;
  // The service's close may carry more than one ">".
  if (!holdsAt(text, end, L"</a>") && !holdsAt(text, end, L"</A>")) return std::nullopt;
  // Both forms of the close are four characters long.
  end += 4;
  while (end < text.size() && text[end] == L'>') ++end;

  // Covers the extra ">" too, so a caller that skips length characters does not show them as text.
  anchor.length = end - at;
  // For ">>12-15", shown is "&gt;&gt;12-15", still in references, and numbers is "12-15".
  anchor.shown = text.substr(inner, marks.size() + numbers);
  anchor.numbers = text.substr(inner + marks.size(), numbers);
  return anchor;
}

}  // namespace BBS::Coe
