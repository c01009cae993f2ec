#include "bbs/list_maker/ListPatterns.h"

#include <algorithm>

#include "bbs/text/MarkupSearch.h"

namespace BBS::ListMaker::ListPatterns {

namespace {

using namespace std::string_view_literals;

constexpr auto npos = std::wstring_view::npos;

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::wstring_view span(std::wstring_view line, std::size_t first, std::size_t last) {
  return line.substr(first, last - first + 1);
}

// "<open>([^>]+)<close>" where close ends with the only ">" of the pattern's
// tail: at each place open starts, the run of characters other than ">"
// after it must end in close, and hold at least one character before it.
// A place that fails needs no second look, so the line is read once.
Match boldOrLink(std::wstring_view line, std::wstring_view open, std::wstring_view close) {
  for (std::size_t at = findMarkup(line, open); at != npos; at = findMarkup(line, open, at + 1)) {
    const std::size_t inner = at + open.size();
    const std::size_t end = findMarkup(line, L">"sv, inner);  // where the run stops
    if (end == npos) return std::nullopt;
    const std::size_t closeStart = end + 1 - close.size();
    if (end + 1 >= inner + 1 + close.size() && holdsAt(line, closeStart, close)) {
      return span(line, at, end);
    }
  }
  return std::nullopt;
}

}  // namespace

Match title(std::wstring_view line) {
  const std::size_t open = findMarkup(line, L"<>"sv);
  if (open == npos) return std::nullopt;
  const std::size_t paren = line.rfind(L'(');
  if (paren == npos || paren < open + 2) return std::nullopt;
  return span(line, open, paren);
}

Match lastCount(std::wstring_view line) {
  // Each "(" from the end is checked once for digits and a ")" after them,
  // so a line of many "(" costs one pass.
  for (std::size_t paren = line.rfind(L'('); paren != npos;
       paren = paren == 0 ? npos : line.rfind(L'(', paren - 1)) {
    std::size_t end = paren + 1;
    while (end < line.size() && isDigit(line[end])) ++end;
    if (end > paren + 1 && end < line.size() && line[end] == L')') return span(line, paren, end);
  }
  return std::nullopt;
}

Match key(std::wstring_view line) {
  constexpr std::wstring_view separator = L".dat<>";
  for (std::size_t at = findMarkup(line, separator); at != npos;
       at = findMarkup(line, separator, at + 1)) {
    std::size_t start = at;
    while (start > 0 && isDigit(line[start - 1])) --start;
    if (start < at) return span(line, start, at + separator.size() - 1);
  }
  return std::nullopt;
}

Match category(std::wstring_view line) { return boldOrLink(line, L"<B>"sv, L"</B>"sv); }

Match name(std::wstring_view line) { return boldOrLink(line, L">"sv, L"</A>"sv); }

Match address(std::wstring_view line) {
  constexpr std::wstring_view scheme = L"http://";
  for (std::size_t at = findMarkup(line, scheme); at != npos;) {
    const std::size_t inner = at + scheme.size();
    const std::size_t end = std::min(findMarkup(line, L">"sv, inner), line.size());
    // The last slash of the run, with at least one character before it.
    const std::size_t slash = line.substr(0, end).rfind(L'/');
    if (slash != npos && slash > inner) return span(line, at, slash);
    // Another "http://" inside the same run fares no better.
    at = findMarkup(line, scheme, end);
  }
  return std::nullopt;
}

}  // namespace BBS::ListMaker::ListPatterns
