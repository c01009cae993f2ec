/*
 * Runs a table of searches through both find, whose result counts from the start of the whole text
 * even when the search begins later, and isIn, which only tells whether the remaining tail holds
 * the wanted text.
 */
#include "bbs/text/TextFinder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using BBS::TextFinder;

TEST(TextFinder, FindsWhereTheTextFirstOccursFromAPlace) {
  const struct {
    const wchar_t* text;
    const wchar_t* wanted;
    std::size_t from;
    std::size_t found;
  } cases[] = {
      {L"abcabc", L"bc", 0, 1},
      {L"abcabc", L"bc", 2, 4},
      {L"abcabc", L"bc", 5, std::wstring::npos},
      {L"aaab", L"aab", 0, 1},  // a partial match that fails part-way
      {L"ababac", L"abac", 0, 2},
      {L"abc", L"", 2, 2},
      {L"abc", L"abcd", 0, std::wstring::npos},
      {L"abc", L"a", 4, std::wstring::npos},  // past the end
  };
  for (const auto& c : cases) {
    const TextFinder finder(c.wanted);
    EXPECT_EQ(finder.find(c.text, c.from), c.found) << c.text << " " << c.wanted;
    // substr throws when its start lies past the end, so from is clamped: 4 in "abc" becomes 3, an
    // empty tail.
    EXPECT_EQ(finder.isIn(std::wstring_view(c.text).substr(std::min(c.from, std::wcslen(c.text)))),
              c.found != std::wstring::npos);
  }
}

}  // namespace
