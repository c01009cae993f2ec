/*
 * Checks that refusalForReader drops the sentence about the browser's back button together with
 * its blank line, so that what stood around it stays one blank line apart, and keeps a text
 * without it unchanged.
 */
#include "bbs/post/RefusalText.h"

#include <gtest/gtest.h>

namespace {

TEST(RefusalText, LeavesOutTheAdviceToGoBackInABrowser) {
  const struct {
    const wchar_t* reason;
    const wchar_t* shown;
  } cases[] = {
      {L"ＥＲＲＯＲ：本文がありません！\n\nブラウザの戻るボタンで戻ってください。",
       L"ＥＲＲＯＲ：本文がありません！"},
      {L"ＥＲＲＯＲ：連投です\n\nブラウザの戻るボタンで戻ってください。\n\n時間を置いてください",
       L"ＥＲＲＯＲ：連投です\n\n時間を置いてください"},
      {L"ＥＲＲＯＲ：改行が多すぎます！", L"ＥＲＲＯＲ：改行が多すぎます！"},
      // Nothing but the advice: it is all there is to say.
      {L"ブラウザの戻るボタンで戻ってください。", L"ブラウザの戻るボタンで戻ってください。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BBS::Post::refusalForReader(c.reason), wxString(c.shown));
  }
}

}  // namespace
