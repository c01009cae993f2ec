/*
 * Pins how a typed search line becomes terms, a refusal or an index expression. Each test parses a
 * string and compares what the query then reports: the terms as typed, their folded forms, or the
 * expression, which is cut from the folded forms in runs of three characters. A refused query
 * carries a reason, while a query whose folded terms are all under three characters is accepted
 * but leaves the index unused.
 */
#include "bbs/search/SearchQuery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BBS::Search::SearchQuery;

TEST(SearchQueryTerms, WordsPhrasesAndQueryLanguageAreTextToFind) {
  const struct {
    const wchar_t* typed;
    std::vector<std::wstring> folded;
  } cases[] = {
      {L"猫 犬", {L"猫", L"犬"}},
      {L"  猫\u3000犬\t", {L"猫", L"犬"}},                   // full-width space, tab
      {L"\"白い 猫\" 犬", {L"白い 猫", L"犬"}},               // a phrase keeps its space
      {L"＂白い　猫＂", {L"白い 猫"}},                         // full-width quotes
      {L"\"開いたまま 猫", {L"開いたまま 猫"}},               // unbalanced: to the end
      {L"犬\"猫\"", {L"犬", L"猫"}},
      {L"\"\" \" \" 犬", {L"犬"}},                            // empty phrases are no terms
      {L"Kestrune ＫＥＳＴＲＵＮＥ kestrune", {L"kestrune"}},  // folded alike: once
      {L"ｶﾞｲﾄﾞ", {L"カ゛イト゛"}},
      {L"a* OR b NEAR(c d) ^e -f", {L"a*", L"or", L"b", L"near(c", L"d)", L"^e", L"-f"}},
      {L"\"a\nb\"", {L"a b"}},                                 // a pasted line break
  };
  for (const auto& c : cases) {
    const SearchQuery query = SearchQuery::parse(c.typed);
    EXPECT_FALSE(query.refused()) << c.typed;
    EXPECT_EQ(query.foldedTerms(), c.folded) << c.typed;
    // The typed and the folded lists run in step, so a repeat is dropped from both: the three
    // spellings of Kestrune leave one entry in each.
    EXPECT_EQ(query.terms().size(), c.folded.size()) << c.typed;
  }
  EXPECT_EQ(SearchQuery::parse(L"ＡＢＣ def").terms(), (std::vector<std::wstring>{L"ＡＢＣ", L"def"}));
}

TEST(SearchQueryTerms, NothingToFindOrTooMuchIsRefusedWithAReason) {
  for (const wchar_t* typed : {L"", L"   ", L"\u3000", L"\"\"", L"\"   \""}) {
    const SearchQuery query = SearchQuery::parse(typed);
    EXPECT_TRUE(query.refused()) << typed;
    EXPECT_FALSE(query.refusalReason().empty());
    EXPECT_TRUE(query.foldedTerms().empty());
  }
  std::wstring many;
  // The loop includes maxTerms itself and so makes maxTerms + 1 terms, one over the limit. The
  // number in each keeps them distinct, since repeats would count as one term.
  for (std::size_t i = 0; i <= SearchQuery::maxTerms; ++i) many += L"w" + std::to_wstring(i) + L" ";
  EXPECT_TRUE(SearchQuery::parse(many).refused());
  // Repeats are one term.
  std::wstring repeated;
  for (int i = 0; i < 5000; ++i) repeated += L"w ";
  EXPECT_EQ(SearchQuery::parse(repeated).foldedTerms(), std::vector<std::wstring>{L"w"});
}

TEST(SearchQueryTerms, Utf8IsReadOrRefusedWhenInvalid) {
  EXPECT_EQ(SearchQuery::parseUtf8(u8"猫 \"白い 犬\"").foldedTerms(),
            (std::vector<std::wstring>{L"猫", L"白い 犬"}));
  // In order: a byte that UTF-8 has no use for, a sequence cut short, an overlong form, a
  // surrogate, a value above U+10FFFF and a continuation byte with no lead byte.
  for (const char* invalid : {"\xff", "abc\xe7\x8c", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                              "a\x80"}) {
    const SearchQuery query = SearchQuery::parseUtf8(invalid);
    EXPECT_TRUE(query.refused()) << invalid;
    EXPECT_FALSE(query.refusalReason().empty());
  }
}

TEST(SearchQueryIndex, OnlyTermsOfThreeCharactersOrMoreAreLookedUp) {
  EXPECT_FALSE(SearchQuery::parse(L"猫").usesIndex());
  EXPECT_FALSE(SearchQuery::parse(L"猫 犬 ab").usesIndex());
  EXPECT_TRUE(SearchQuery::parse(L"猫 abc").usesIndex());
  // Folding may lengthen a term: ガ is カ and its mark.
  EXPECT_TRUE(SearchQuery::parse(L"ガス").usesIndex());
  EXPECT_EQ(SearchQuery::parse(L"ab").matchExpression(), "");
}

TEST(SearchQueryIndex, TheExpressionIsQuotedRunsOfThreeAllRequired) {
  // A term of n folded characters has n - 2 runs: abcd gives abc and bcd, while ef is too short
  // and adds nothing. AAAA has the same run twice, and it is listed once.
  const struct {
    const wchar_t* typed;
    const char* expression;
  } cases[] = {
      {L"abcd ef", "\"abc\" AND \"bcd\""},
      {L"AAAA", "\"aaa\""},
      {L"a\"b c\"", "\"b c\""},
      // What the query language would read as operators stays inside strings.
      {L"OR* NEAR(x", "\"or*\" AND \"nea\" AND \"ear\" AND \"ar(\" AND \"r(x\""},
      {L"猫が好き", u8"\"猫か゛\" AND \"か゛好\" AND \"゛好き\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SearchQuery::parse(c.typed).matchExpression(), c.expression) << c.typed;
  }
}

TEST(SearchQueryIndex, ALongQueryIsLookedUpByABoundedNumberOfRuns) {
  std::wstring longTerm;
  for (int i = 0; i < 10000; ++i) longTerm += static_cast<wchar_t>(L'ぁ' + i % 80);
  const SearchQuery query = SearchQuery::parse(longTerm);
  ASSERT_FALSE(query.refused());
  ASSERT_EQ(query.foldedTerms().size(), 1u);
  const std::string expression = query.matchExpression();
  std::size_t runs = 0;
  for (std::size_t at = expression.find(" AND "); at != std::string::npos;
       at = expression.find(" AND ", at + 1)) {
    ++runs;
  }
  // There is one run more than there are joins, so 2 to 9 runs pass, far below the thousands that
  // a term of 10000 characters holds.
  EXPECT_LT(runs + 1, 10u);
  EXPECT_GT(runs + 1, 1u);
}

}  // namespace
