#include "bbs/links/ReplyLink.h"

#include <algorithm>
#include <utility>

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

using Range = std::pair<std::size_t, std::size_t>;

// The ranges a target names, in the order written, each first <= last and
// starting at 1 or later; false when target is no reply link.
bool readRanges(const wxString& target, std::vector<Range>& ranges) {
  if (!isLinkInsidePage(target)) return false;
  size_t at = 1;
  while (at < target.length()) {
    std::size_t first = 0;
    if (!readNumber(target, at, first)) return false;
    std::size_t last = first;
    if (at < target.length() && target[at] == '-') {
      ++at;
      if (!readNumber(target, at, last)) return false;
    }
    // A range written backwards names the same messages.
    if (last < first) std::swap(first, last);
    first = std::max<std::size_t>(first, 1);
    if (first <= last) ranges.emplace_back(first, last);
    if (at < target.length()) {
      if (target[at] != ',') return false;
      ++at;
    }
  }
  return true;
}

}  // namespace

bool isLinkInsidePage(const wxString& target) { return target.StartsWith("#"); }

std::vector<std::size_t> replyLinkMessages(const wxString& target) {
  std::vector<Range> ranges;
  if (!readRanges(target, ranges)) return {};
  // A number written twice (">>2,2,2") is shown once.
  std::vector<std::size_t> numbers;
  for (const auto& [first, last] : ranges) {
    for (std::size_t n = first; n <= last && numbers.size() < maxReplyLinkMessages; ++n) {
      if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    }
    if (numbers.size() == maxReplyLinkMessages) break;
  }
  return numbers;
}

std::size_t replyLinkMessageCount(const wxString& target) {
  std::vector<Range> ranges;
  if (!readRanges(target, ranges)) return 0;
  std::sort(ranges.begin(), ranges.end());
  std::size_t count = 0;
  std::size_t counted = 0;  // the numbers up to here are counted
  for (const auto& [first, last] : ranges) {
    const std::size_t from = std::max(first, counted + 1);
    if (from <= last) count += last - from + 1;
    counted = std::max(counted, last);
  }
  return count;
}

}  // namespace BBS::Links
