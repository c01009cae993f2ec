// Where a find matches in a text of words: folded, cut at the words each
// match covers, never marking what lies outside the words.
#include "bbs/text/WordMatches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using BBS::WordMatches;

// A text of words: each word as given, "|" between two words of one block,
// "\n" between blocks, as a page's words are laid out.
struct WordText {
  std::wstring text;
  std::vector<WordMatches::Word> words;

  explicit WordText(const std::vector<std::wstring>& pieces) {
    for (const std::wstring& piece : pieces) {
      if (piece == L"\n") {
        text += L'\n';
        continue;
      }
      words.push_back({text.size(), piece.size()});
      text += piece;
    }
  }
};

// Each marked word as "word:start-end#match ...", in order.
std::string marksOf(const WordMatches& found) {
  std::string out;
  for (const WordMatches::MarkedWord& word : found.marked) {
    for (const WordMatches::Mark& mark : word.marks) {
      if (!out.empty()) out += ' ';
      out += std::to_string(word.word) + ":" + std::to_string(mark.start) + "-" +
             std::to_string(mark.end) + "#" + std::to_string(mark.match);
    }
  }
  return out;
}

TEST(WordMatches, MarksEachMatchInTheWordsItCovers) {
  const struct {
    const char* what;
    std::vector<std::wstring> pieces;
    std::wstring find;
    const char* marks;
    std::size_t matches;
  } cases[] = {
      {"inside one word", {L"hello ", L"world"}, L"wor", "1:0-3#0", 1},
      {"several in one word", {L"abcabc"}, L"bc", "0:1-3#0 0:4-6#1", 2},
      {"one running over two words", {L"hello ", L"world"}, L"o w", "0:4-6#0 1:0-1#0", 1},
      {"over three words", {L"a", L"b", L"c"}, L"abc", "0:0-1#0 1:0-1#0 2:0-1#0", 1},
      {"not across a block's end", {L"ab", L"\n", L"cd"}, L"bc", "", 0},
      {"folded: case and width", {L"Ｈｅｌｌｏ", L"ｶﾞｲﾄﾞ"}, L"hello", "0:0-5#0", 1},
      {"half-width voiced kana are one letter", {L"ｶﾞｲﾄﾞ"}, L"ガイド", "0:0-5#0", 1},
      {"matches do not overlap", {L"aaaa"}, L"aa", "0:0-2#0 0:2-4#1", 2},
      {"nothing to find", {L"abc"}, L"", "", 0},
      {"not there", {L"abc"}, L"x", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WordText page(c.pieces);
    const WordMatches found = WordMatches::find(page.text, page.words, c.find);
    EXPECT_EQ(marksOf(found), c.marks);
    EXPECT_EQ(found.matches.size(), c.matches);
  }
}

TEST(WordMatches, EachMatchNamesTheFirstAndLastWordItMarks) {
  const WordText page({L"one ", L"two", L"\n", L"one", L"two one"});
  const WordMatches found = WordMatches::find(page.text, page.words, L"ONE");
  ASSERT_EQ(found.matches.size(), 3u);
  ASSERT_EQ(found.marked.size(), 3u);
  for (std::size_t m = 0; m < 3; ++m) {
    EXPECT_EQ(found.matches[m].firstMarked, m);
    EXPECT_EQ(found.matches[m].lastMarked, m);
  }
  const WordMatches across = WordMatches::find(page.text, page.words, L"onetwo");
  ASSERT_EQ(across.matches.size(), 1u);
  EXPECT_EQ(across.marked[across.matches[0].firstMarked].word, 2u);
  EXPECT_EQ(across.marked[across.matches[0].lastMarked].word, 3u);
}

}  // namespace
