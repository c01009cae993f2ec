// The message view's find index: matches in every row, none across rows,
// places that survive characters past U+FFFF in the index, the cap, and
// rows indexed after a find searched as they come.
#include "gui/thread_view/page/ThreadFind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbs/text/TextFold.h"

namespace {

struct Found {
  std::uint32_t row;
  std::wstring text;  // what the match covers in the row's text
};

std::vector<Found> found(const ThreadFind& finder, const std::vector<std::wstring>& rows) {
  std::vector<Found> out;
  for (std::size_t i = 0; i < finder.count(); ++i) {
    const ThreadFind::Match& match = finder.match(i);
    std::vector<std::size_t> origins;
    const std::wstring folded = BBS::TextFold::fold(rows[match.row], origins);
    const std::vector<std::size_t> characters = ThreadFind::characterOfUnits(folded);
    const std::size_t start = origins[characters[match.start]];
    const std::size_t end = origins[characters[match.end]];
    out.push_back({match.row, rows[match.row].substr(start, end - start)});
  }
  return out;
}

bool operator==(const Found& a, const Found& b) { return a.row == b.row && a.text == b.text; }

void PrintTo(const Found& f, std::ostream* os) {
  *os << f.row << ":" << testing::PrintToString(f.text);
}

TEST(ThreadFind, MatchesAreFoundInEveryRowAndPlacedInItsText) {
  const std::vector<std::wstring> rows = {
      L"ﾜﾛﾀ and ワロタ",
      std::wstring(1, wchar_t(0x1F600)) + L"x" + std::wstring(1, wchar_t(0x1F600)) + L"ＷＡＲＯＴＡ",
      L"wa", L"rota"};
  ThreadFind finder;
  for (const std::wstring& row : rows) finder.appendRow(row);
  EXPECT_EQ(finder.find(L"ワロタ"), 2u);
  EXPECT_EQ(found(finder, rows), (std::vector<Found>{{0, L"ﾜﾛﾀ"}, {0, L"ワロタ"}}));
  // Characters past U+FFFF take two units of the index, one of the row.
  EXPECT_EQ(finder.find(L"warota"), 1u);
  EXPECT_EQ(found(finder, rows), (std::vector<Found>{{1, L"ＷＡＲＯＴＡ"}}));
  EXPECT_EQ(finder.find(std::wstring(1, wchar_t(0x1F600))), 2u);
  EXPECT_EQ(found(finder, rows)[1].text, std::wstring(1, wchar_t(0x1F600)));
  // No match runs from one row ("wa") into the next ("rota").
  EXPECT_EQ(finder.find(L"waro"), 1u);
  EXPECT_EQ(finder.find(L"a"), 5u);
}

TEST(ThreadFind, RowsIndexedAfterAFindAreSearchedAndTheCapHolds) {
  ThreadFind finder;
  finder.appendRow(L"a b");
  EXPECT_EQ(finder.find(L"a"), 1u);
  finder.appendRow(L"a");
  finder.findInNewRows();
  EXPECT_EQ(finder.count(), 2u);
  EXPECT_EQ(finder.match(1).row, 1u);

  ThreadFind many;
  const std::wstring row(1000, L'x');
  for (std::size_t i = 0; i < ThreadFind::maxMatches / 1000 + 1; ++i) many.appendRow(row);
  EXPECT_EQ(many.find(L"x"), ThreadFind::maxMatches);
  EXPECT_TRUE(many.capped());
}

}  // namespace
