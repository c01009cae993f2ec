#include "bbs/links/ReplyLink.h"

namespace BBS::Links {

namespace {

// The number at the start of text from position at; false when there is
// none or it is too long to be a message number.
bool readNumber(const wxString& text, size_t& at, std::size_t& number) {
  constexpr size_t maxDigits = 7;
  const size_t start = at;
  number = 0;
  while (at < text.length() && at - start < maxDigits && text[at] >= '0' && text[at] <= '9') {
    number = number * 10 + static_cast<std::size_t>(text[at] - '0');
    ++at;
  }
  return at > start && (at == text.length() || text[at] < '0' || text[at] > '9');
}

}  // namespace

bool isLinkInsidePage(const wxString& target) { return target.StartsWith("#"); }

std::vector<std::size_t> replyLinkMessages(const wxString& target) {
  std::vector<std::size_t> numbers;
  if (!isLinkInsidePage(target)) return numbers;
  size_t at = 1;
  while (at < target.length() && numbers.size() < maxReplyLinkMessages) {
    std::size_t first = 0;
    if (!readNumber(target, at, first)) return {};
    std::size_t last = first;
    if (at < target.length() && target[at] == '-') {
      ++at;
      if (!readNumber(target, at, last)) return {};
    }
    // A range written backwards names the same messages.
    if (last < first) std::swap(first, last);
    for (std::size_t n = first; n <= last && numbers.size() < maxReplyLinkMessages; ++n) {
      if (n > 0) numbers.push_back(n);
    }
    if (at < target.length()) {
      if (target[at] != ',') return {};
      ++at;
    }
  }
  return numbers;
}

}  // namespace BBS::Links
