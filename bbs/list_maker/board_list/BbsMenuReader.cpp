#include "bbs/list_maker/board_list/BbsMenuReader.h"

#include <algorithm>

namespace BBS::ListMaker {

namespace {

using namespace std::string_view_literals;

constexpr auto npos = std::wstring_view::npos;

// The longest name DNS resolves and the longest of its labels.
constexpr std::size_t maxHostLength = 253;
constexpr std::size_t maxLabelLength = 63;
// The longest name of a folder the file system makes.
constexpr std::size_t maxKeyLength = 255;

wchar_t lowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

bool isAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool isAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// Whether text holds lower at at, ASCII letters in either case.
bool holdsLetters(std::wstring_view text, std::size_t at, std::wstring_view lower) {
  if (at > text.size() || text.size() - at < lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (lowerAscii(text[at + i]) != lower[i]) return false;
  }
  return true;
}

// The first end tag ("</a>", "</b>") at or after from, in either case.
std::size_t findEndTag(std::wstring_view text, std::wstring_view lower, std::size_t from) {
  for (std::size_t at = text.find(L'<', from); at != npos; at = text.find(L'<', at + 1)) {
    if (holdsLetters(text, at, lower)) return at;
  }
  return npos;
}

// "javascript:", "file:" and the like: a scheme other than the web's.
bool hasScheme(std::wstring_view address) {
  if (address.empty() || !isAsciiLetter(address[0])) return false;
  for (std::size_t i = 1; i < address.size(); ++i) {
    const wchar_t c = address[i];
    if (c == L':') return true;
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != L'+' && c != L'-' && c != L'.') return false;
  }
  return false;
}

bool isServerHost(std::wstring_view host) {
  if (host.empty() || host.size() > maxHostLength) return false;
  std::size_t labelStart = 0;
  for (std::size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == L'.') {
      const std::size_t length = i - labelStart;
      if (length == 0 || length > maxLabelLength || host[labelStart] == L'-' ||
          host[i - 1] == L'-') {
        return false;
      }
      labelStart = i + 1;
    } else if (!isAsciiLetter(host[i]) && !isAsciiDigit(host[i]) && host[i] != L'-') {
      return false;
    }
  }
  return true;
}

// ASCII letters, digits, "_", "-" and ".", neither "." nor "..": a name
// that stays inside the log tree.
bool isStorableKey(std::wstring_view key) {
  if (key.empty() || key.size() > maxKeyLength || key == L"."sv || key == L".."sv) return false;
  for (const wchar_t c : key) {
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != L'_' && c != L'-' && c != L'.') return false;
  }
  return true;
}

enum class LinkKind { board, unstorable, noBoard };

// What the address of a link in a category names; a board's address, as
// the file keeps it (host in lower case), goes to out.
LinkKind readAddress(std::wstring_view address, std::wstring& out) {
  std::wstring_view scheme;
  if (holdsLetters(address, 0, L"http://")) {
    scheme = L"http://";
  } else if (holdsLetters(address, 0, L"https://")) {
    scheme = L"https://";
  } else {
    return hasScheme(address) ? LinkKind::unstorable : LinkKind::noBoard;
  }
  const std::wstring_view rest = address.substr(scheme.size());
  const std::size_t hostEnd = rest.find(L'/');
  if (hostEnd == npos) return LinkKind::noBoard;
  const std::wstring_view host = rest.substr(0, hostEnd);
  const std::wstring_view path = rest.substr(hostEnd + 1);
  // A front page, a page or a query are no board; a path that ends in "/"
  // is meant as one.
  if (path.empty() || path.back() != L'/' || path.find_first_of(L"?#") != npos) {
    return LinkKind::noBoard;
  }
  const std::wstring_view key = path.substr(0, path.size() - 1);
  if (!isServerHost(host) || !isStorableKey(key)) return LinkKind::unstorable;
  out.assign(scheme);
  for (const wchar_t c : host) out += lowerAscii(c);
  out += L'/';
  out.append(key);
  out += L'/';
  return LinkKind::board;
}

// The character a reference of the page stands for ("&amp;", "&#12354;"),
// given the text between "&" and ";"; 0 when it stands for none.
char32_t referencedCharacter(std::wstring_view reference) {
  if (reference == L"amp"sv) return U'&';
  if (reference == L"lt"sv) return U'<';
  if (reference == L"gt"sv) return U'>';
  if (reference == L"quot"sv) return U'"';
  if (reference == L"apos"sv) return U'\'';
  if (reference.size() < 2 || reference[0] != L'#') return 0;
  const bool hex = lowerAscii(reference[1]) == L'x';
  std::size_t at = hex ? 2 : 1;
  if (at == reference.size()) return 0;
  char32_t code = 0;
  for (; at < reference.size(); ++at) {
    const wchar_t c = reference[at];
    unsigned digit;
    if (isAsciiDigit(c)) {
      digit = static_cast<unsigned>(c - L'0');
    } else if (hex && lowerAscii(c) >= L'a' && lowerAscii(c) <= L'f') {
      digit = static_cast<unsigned>(lowerAscii(c) - L'a' + 10);
    } else {
      return 0;
    }
    code = code * (hex ? 16 : 10) + digit;
    if (code > 0x10FFFF) return 0;
  }
  if (code == 0 || (code >= 0xD800 && code < 0xE000)) return 0;
  return code;
}

// What markup shows as text: its tags left out, its references decoded and
// its blanks at either end trimmed.
void plainTextInto(std::wstring& out, std::wstring_view markup) {
  out.clear();
  if (markup.find_first_of(L"<&") == npos) {
    out.assign(markup);
  } else {
    for (std::size_t at = 0; at < markup.size();) {
      const wchar_t c = markup[at];
      if (c == L'<') {
        const std::size_t tagEnd = markup.find(L'>', at);
        at = tagEnd == npos ? markup.size() : tagEnd + 1;
        continue;
      }
      if (c == L'&') {
        const std::size_t end = markup.find(L';', at);
        const char32_t decoded =
            end != npos && end - at <= 10 ? referencedCharacter(markup.substr(at + 1, end - at - 1))
                                          : 0;
        if (decoded != 0) {
          out += static_cast<wchar_t>(decoded);
          at = end + 1;
          continue;
        }
      }
      out += c;
      ++at;
    }
  }
  std::size_t first = 0;
  while (first < out.size() && isBlank(out[first])) ++first;
  std::size_t last = out.size();
  while (last > first && isBlank(out[last - 1])) --last;
  out.erase(last);
  out.erase(0, first);
}

}  // namespace

void BbsMenuReader::takeLine(std::wstring_view line) {
  for (std::size_t at = line.find(L'<'); at != npos;) {
    std::size_t next = at + 1;
    if (at + 2 < line.size()) {
      const wchar_t tag = lowerAscii(line[at + 1]);
      if (tag == L'b' && line[at + 2] == L'>') {
        next = takeCategory(line, at);
      } else if (tag == L'a' && isBlank(line[at + 2])) {
        next = takeLink(line, at);
      }
    }
    at = line.find(L'<', next);
  }
}

std::size_t BbsMenuReader::takeCategory(std::wstring_view line, std::size_t at) {
  const std::size_t start = at + 3;
  const std::size_t end = findEndTag(line, L"</b>", start);
  if (end == npos) return at + 1;
  std::wstring shown;
  plainTextInto(shown, line.substr(start, end - start));
  // Bold text of nothing is no category.
  if (!shown.empty()) {
    category.swap(shown);
    inCategory = true;
    categoryWritten = false;
  }
  return end + 4;
}

std::size_t BbsMenuReader::takeLink(std::wstring_view line, std::size_t at) {
  const std::size_t tagEnd = line.find(L'>', at);
  if (tagEnd == npos) return at + 1;
  // The link's text runs to its end tag, or without one to the next tag.
  const std::size_t textStart = tagEnd + 1;
  const std::size_t endTag = findEndTag(line, L"</a>", textStart);
  const std::size_t textEnd = endTag != npos ? endTag : std::min(line.find(L'<', textStart), line.size());
  const std::size_t next = endTag != npos ? endTag + 4 : textEnd;
  if (!inCategory) return next;

  // HREF=value, HREF="value" or HREF='value', among the tag's attributes.
  const std::wstring_view attributes = line.substr(at + 2, tagEnd - at - 2);
  std::size_t href = npos;
  for (std::size_t i = 0; i + 4 <= attributes.size(); ++i) {
    if ((i == 0 || isBlank(attributes[i - 1])) && holdsLetters(attributes, i, L"href")) {
      href = i + 4;
      break;
    }
  }
  if (href == npos) return next;
  while (href < attributes.size() && isBlank(attributes[href])) ++href;
  if (href == attributes.size() || attributes[href] != L'=') return next;
  ++href;
  while (href < attributes.size() && isBlank(attributes[href])) ++href;
  std::wstring_view value = attributes.substr(href);
  if (!value.empty() && (value[0] == L'"' || value[0] == L'\'')) {
    const std::size_t close = value.find(value[0], 1);
    value = value.substr(1, close == npos ? npos : close - 1);
  } else {
    std::size_t end = 0;
    while (end < value.size() && !isBlank(value[end])) ++end;
    value = value.substr(0, end);
  }
  takeBoard(value, line.substr(textStart, textEnd - textStart));
  return next;
}

void BbsMenuReader::takeBoard(std::wstring_view link, std::wstring_view linkText) {
  switch (readAddress(link, address)) {
    case LinkKind::noBoard:
      return;
    case LinkKind::unstorable:
      ++skippedBoards;
      return;
    case LinkKind::board:
      break;
  }
  plainTextInto(name, linkText);
  if (name.empty()) {
    ++skippedBoards;
    return;
  }
  if (!categoryWritten) {
    text.openCategory(category);
    categoryWritten = true;
  }
  text.addBoard(address, name, boardId);
  ++boardId;
}

}  // namespace BBS::ListMaker
