#include "bbs/coe/BareReplyAnchor.h"

namespace BBS::Coe {

namespace {

// Thread numbers never run longer; a longer run of digits is no anchor.
constexpr std::size_t maxNumberDigits = 5;
constexpr std::size_t maxListedNumbers = 20;

// The length of one ">" mark at text[at]: ">", "&gt;" or "＞"; 0 when none.
std::size_t markAt(std::wstring_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == L'>' || text[at] == L'＞') return 1;
  if (text.substr(at, 4) == L"&gt;") return 4;
  return 0;
}

// The value of a half- or full-width digit, or -1.
int digitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'０' && c <= L'９') return c - L'０';
  return -1;
}

// The separator a character writes, in ASCII, or 0.
wchar_t separator(wchar_t c) {
  switch (c) {
    case L'-':
    case L'－':
      return L'-';
    case L',':
    case L'，':
      return L',';
    default:
      return 0;
  }
}

}  // namespace

std::size_t BareReplyAnchor::nextCandidate(std::wstring_view text, std::size_t from) {
  return text.find_first_of(L">&＞", from);
}

std::optional<BareReplyAnchor> BareReplyAnchor::read(std::wstring_view text, std::size_t at) {
  const std::size_t first = markAt(text, at);
  if (first == 0) return std::nullopt;
  const std::size_t second = markAt(text, at + first);
  if (second == 0) return std::nullopt;

  BareReplyAnchor anchor;
  std::size_t end = at + first + second;
  std::size_t listed = 0;
  for (;;) {
    std::size_t digits = 0;
    bool allZero = true;
    while (end + digits < text.size() && digitValue(text[end + digits]) >= 0) {
      if (digits == maxNumberDigits) return std::nullopt;
      const int value = digitValue(text[end + digits]);
      if (value != 0) allZero = false;
      anchor.numbers.push_back(static_cast<wchar_t>(L'0' + value));
      ++digits;
    }
    // A number must be there, and no message is numbered 0.
    if (digits == 0 || allZero) {
      if (listed == 0) return std::nullopt;
      // What was read up to the separator stays the anchor.
      anchor.numbers.resize(anchor.numbers.size() - digits - 1);
      end -= 1;
      break;
    }
    end += digits;
    ++listed;
    const wchar_t written = end < text.size() ? separator(text[end]) : 0;
    if (written == 0 || listed == maxListedNumbers) break;
    anchor.numbers.push_back(written);
    ++end;
  }
  anchor.length = end - at;
  return anchor;
}

}  // namespace BBS::Coe
