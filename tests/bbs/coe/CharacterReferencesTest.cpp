/*
 * Runs readReference over a table of character references read from the start of the text: which
 * are taken, what character they give and how much text they use up.
 */
#include "bbs/coe/CharacterReferences.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterReferences, NamesAndNumbersEndedBySemicolonsAreRead) {
  const struct {
    const wchar_t* text;
    bool read;
    wchar_t character;
    std::size_t length;
  } cases[] = {
      {L"&amp;", true, L'&', 5},
      {L"&hearts;x", true, 0x2665, 8},
      {L"&Omega;", true, 0x3A9, 7},
      {L"&#12354;", true, 0x3042, 8},
      {L"&#x3042;", true, 0x3042, 8},
      {L"&#X1F600;", true, static_cast<wchar_t>(0x1F600), 9},
      {L"&#0;", true, 0xFFFD, 4},
      {L"&#xD800;", true, 0xFFFD, 8},
      {L"&#99999999;", true, 0xFFFD, 11},
      {L"&amp", false, 0, 0},
      {L"&AMP;", false, 0, 0},
      {L"&nosuchname;", false, 0, 0},
      {L"&#x;", false, 0, 0},
      {L"&#12a;", false, 0, 0},
      {L"&;", false, 0, 0},
      {L"& amp;", false, 0, 0},
  };
  for (const auto& c : cases) {
    wchar_t character = 0;
    std::size_t length = 0;
    EXPECT_EQ(BBS::Coe::readReference(c.text, 0, character, length), c.read) << c.text;
    if (!c.read) continue;
    EXPECT_EQ(static_cast<unsigned>(character), static_cast<unsigned>(c.character)) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
  }
}

}  // namespace
