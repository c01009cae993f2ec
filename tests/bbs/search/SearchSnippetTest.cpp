/*
 * Checks the excerpt cut from a text around its search matches. A helper builds finders from terms
 * that are already folded and hands them to the snippet, whose parts keep the text's own spelling
 * and carry a flag for a match. A long text is cut to a window round the first match, and the HTML
 * form escapes the text of the parts and wraps the matches in tags.
 */
#include "bbs/search/SearchSnippet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbs/search/TermFinders.h"

namespace {

using BBS::Search::SearchSnippet;
using BBS::Search::SnippetPart;
using BBS::Search::TermFinders;

SearchSnippet snippetOf(const std::wstring& text, const std::vector<std::wstring>& folded) {
  const TermFinders terms(folded);
  return SearchSnippet::of(text, terms);
}

TEST(SearchSnippet, EveryOccurrenceOfEveryTermIsMarkedAsTheTextHasIt) {
  const struct {
    const wchar_t* text;
    std::vector<std::wstring> terms;
    std::vector<SnippetPart> parts;
  } cases[] = {
      {L"白い猫と黒い猫", {L"猫"},
       {{L"白い", false}, {L"猫", true}, {L"と黒い", false}, {L"猫", true}}},
      {L"Kestrune and ＫＥＳＴＲＵＮＥ", {L"kestrune"},
       {{L"Kestrune", true}, {L" and ", false}, {L"ＫＥＳＴＲＵＮＥ", true}}},
      {L"ｶﾞｲﾄﾞを読め", {L"カ゛イト゛"}, {{L"ｶﾞｲﾄﾞ", true}, {L"を読め", false}}},
      // Terms that overlap are one mark; a line break shows as a space.
      {L"abcd\nxy", {L"abc", L"bcd"}, {{L"abcd", true}, {L" xy", false}}},
      // A term found in the middle of a voiced kana marks the whole kana.
      {L"ガス", {L"か"}, {{L"ガス", false}}},
      {L"ガス", {L"カ"}, {{L"ガ", true}, {L"ス", false}}},
      {L"no match", {L"zzz"}, {{L"no match", false}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(snippetOf(c.text, c.terms).parts(), c.parts) << c.text;
  }
}

TEST(SearchSnippet, ALongTextShowsTheStretchAroundTheFirstMatch) {
  const std::wstring before(200, L'あ');
  const std::wstring after(200, L'い');
  const SearchSnippet snippet = snippetOf(before + L"猫" + after, {L"猫"});
  const std::wstring shown = snippet.text();
  EXPECT_EQ(shown.size(), SearchSnippet::charactersShown + 2);  // and the two ellipses
  EXPECT_EQ(shown.front(), L'…');
  EXPECT_EQ(shown.back(), L'…');
  // Position 0 is the ellipsis, so the match stands one place further on than the number of
  // characters shown before it.
  EXPECT_EQ(shown.find(L'猫'), SearchSnippet::charactersBefore + 1);
  // Near the end, as much as fits before it.
  const std::wstring end = snippetOf(before + L"猫", {L"猫"}).text();
  // The text ends with the match, so nothing is cut after it and there is one ellipsis, at the
  // front.
  EXPECT_EQ(end.size(), SearchSnippet::charactersShown + 1);
  EXPECT_EQ(end.back(), L'猫');
}

TEST(SearchSnippet, HtmlEscapesEverythingOfTheText) {
  const SearchSnippet snippet =
      snippetOf(L"<script>alert(\"x&y\")</script> 猫", {L"script", L"猫"});
  // The text is escaped piece by piece, and the tags round a match are added unescaped. If the
  // whole result were escaped at the end, the tags would show as text.
  EXPECT_EQ(snippet.html(),
            wxString::FromUTF8("&lt;<b>script</b>&gt;alert(&quot;x&amp;y&quot;)&lt;/<b>script</b>"
                               "&gt; <b>猫</b>"));
  EXPECT_EQ(snippet.html("<font color=\"red\">", "</font>"),
            wxString::FromUTF8("&lt;<font color=\"red\">script</font>&gt;alert(&quot;x&amp;y&quot;)"
                               "&lt;/<font color=\"red\">script</font>&gt; <font "
                               "color=\"red\">猫</font>"));
}

}  // namespace
