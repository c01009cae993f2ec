/*
 * Checks that case and width variants fold to one spelling, and that folded positions lead back to
 * the original text.
 */
#include "bbs/text/TextFold.h"

#include <gtest/gtest.h>

namespace {

using BBS::TextFold;

TEST(TextFold, LatinCaseAndWidthsFoldAlike) {
  const struct {
    const wchar_t* text;
    const wchar_t* folded;
  } cases[] = {
      {L"Kestrune", L"kestrune"},
      {L"ＫＥＳＴＲＵＮＥ１２３", L"kestrune123"},
      {L"ｶﾀｶﾅ", L"カタカナ"},
      {L"ｶﾞｷﾞﾊﾟ", L"カ゛キ゛ハ゜"},
      {L"ガギパ", L"カ゛キ゛ハ゜"},
      {L"がぱゔヴ", L"か゛は゜ゔウ゛"},
      {L"ｯｰ｡｢｣､･", L"ッー。「」、・"},
      {L"全角　空白", L"全角 空白"},
      {L"漢字とひらがな", L"漢字とひらか゛な"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextFold::fold(c.text), c.folded) << c.text;
  }
  EXPECT_TRUE(TextFold::contains(L"ｷﾀ━━(ﾟ∀ﾟ)━━ !!!", L"キタ"));
  EXPECT_TRUE(TextFold::contains(L"テンプレはガイドを", L"ｶﾞｲﾄﾞ"));
  EXPECT_TRUE(TextFold::contains(L"ＡＢＣ　全角", L"abc"));
  // The voiced mark folds to a character of its own and is not dropped, so these two words stay
  // different.
  EXPECT_FALSE(TextFold::contains(L"カイト", L"ガイド"));
}

TEST(TextFold, OriginsPointBackIntoTheText) {
  std::vector<std::size_t> origins;
  const std::wstring folded = TextFold::fold(L"aガb", origins);
  ASSERT_EQ(folded, L"aカ゛b");
  // ガ at index 1 becomes two characters, so 1 appears twice. The last entry, 3, is the length of
  // the text.
  EXPECT_EQ(origins, (std::vector<std::size_t>{0, 1, 1, 2, 3}));
}

}  // namespace
