#include <gtest/gtest.h>
#include <wx/string.h>

#include <random>
#include <string>

#include "support/ListPatternOracles.h"

namespace {

void expectAgreement(const std::wstring& line) {
  for (const ListPatternOracle& oracle : listPatternOracles()) {
    EXPECT_EQ(spanOf(line, oracle.handWritten(line)), oracle.regex(line))
        << oracle.name << " on " << testing::PrintToString(wxString(line));
  }
}

TEST(ListPatterns, AgreeWithTheRegularExpressionsOnTrickyLines) {
  const std::wstring lines[] = {
      L"",
      L"1234567890.dat<>普通のスレ (12)",
      L"1.dat<>Part (2) のスレ (345)",
      L"((<>abc",
      L"<>(",
      L"x<>y<>z(1)(2)",
      L"(1)(22)x(333",
      L"()(a)(12",
      L"12.dat12.dat<>",
      L".dat<>3.dat<>",
      L"a.dat<>",
      L"<A HREF=http://news.2ch.net/news/>ニュース</A><br>",
      L"<BR><B>カテゴリ</B><BR><A HREF=http://a.2ch.net/b/>板</A>",
      L"<B></B><B>x</B>",
      L"<B>a<B>b</B>",
      L"<B>a>b</B>",
      L"http://>http://a/b/c>d/",
      L"http://a/",
      L"http:///",
      L"http://x",
      L"http://http://a/",
      L"></A>",
      L">></A>",
      L">a</A",
      L">a</A></A>",
      L">x</A>>y</A>",
      L"<A>\u0001</A><B>\t</B>http://\U0001F600/",
      std::wstring(L"a\0b.dat<>c(1)", 13),
  };
  for (const std::wstring& line : lines) expectAgreement(line);
}

// Lines made of the pieces the patterns look for, shuffled: every way
// candidates can overlap, nest or fall short turns up many times over.
TEST(ListPatterns, AgreeWithTheRegularExpressionsOnRandomLines) {
  const std::wstring pieces[] = {L"<",    L">",   L"<>", L"B",  L"<B>",     L"</B>",
                                 L"</A>", L"</A", L"A",  L"/",  L"http://", L"http:/",
                                 L"(",    L")",   L"1",  L"23", L".",       L".dat<>",
                                 L"dat",  L" ",   L"あ", L"\t", L"x",       L"\U0001F600"};
  std::mt19937 random(20261216);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 14);
  for (int round = 0; round < 20000 && !testing::Test::HasFailure(); ++round) {
    std::wstring line;
    for (int i = length(random); i > 0; --i) line += pieces[piece(random)];
    expectAgreement(line);
  }
}

}  // namespace
