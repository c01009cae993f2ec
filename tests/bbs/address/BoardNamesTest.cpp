/*
 * Checks how board names from two sources are ranked and how a bare key leads back to a board.
 * Names given through listed replace earlier ones, while names given through met only fill a gap.
 * Only listed boards can be found by key, and rekeyBoard carries both name and key over to a new
 * address.
 */
#include "bbs/address/BoardNames.h"

#include <gtest/gtest.h>

namespace {

using BBS::BoardAddress;
using BBS::BoardNames;

const BoardAddress news(BoardAddress::Scheme::http, "a.example.net", "news");
const BoardAddress newsElsewhere(BoardAddress::Scheme::https, "b.example.net", "news");
const BoardAddress tech(BoardAddress::Scheme::http, "a.example.net", "tech");

TEST(BoardNames, TheBoardListsNamesComeFirstAndOthersFillTheGaps) {
  BoardNames names;
  names.met(news, "from a mark");
  EXPECT_EQ(names.nameOf(news), "from a mark");
  // The first met name stays; a second one does not replace it.
  names.met(news, "from a link");
  EXPECT_EQ(names.nameOf(news), "from a mark");
  names.listed(news, "listed");
  // Met after listed changes nothing, so the order of the two calls does not matter.
  names.met(news, "from a tab");
  EXPECT_EQ(names.nameOf(news), "listed");
  names.listed(news, "renamed");
  EXPECT_EQ(names.nameOf(news), "renamed");
  // Another scheme or server is another board.
  EXPECT_EQ(names.nameOf(newsElsewhere), "");
  EXPECT_EQ(names.nameOf(BoardAddress()), "");
}

TEST(BoardNames, AKeyLeadsToTheBoardTheLatestListGivesIt) {
  BoardNames names;
  names.met(newsElsewhere, "met");
  // The board has a name by now, but having been met does not make its key lead to it.
  EXPECT_FALSE(names.listedWithKey("news").has_value());
  names.listed(news, "news");
  names.listed(tech, "tech");
  EXPECT_EQ(names.listedWithKey("news"), news);
  // Two addresses now share the key "news", and the one listed last takes it; "tech" is untouched.
  names.listed(newsElsewhere, "news");
  EXPECT_EQ(names.listedWithKey("news"), newsElsewhere);
  EXPECT_EQ(names.listedWithKey("tech"), tech);
  EXPECT_FALSE(names.listedWithKey("other").has_value());
}

TEST(BoardNames, ABoardKeepsItsNameAndItsKeyAtItsNewAddress) {
  BoardNames names;
  names.listed(news, "news");
  names.rekeyBoard(news, newsElsewhere);
  EXPECT_EQ(names.nameOf(newsElsewhere), "news");
  EXPECT_EQ(names.nameOf(news), "");
  EXPECT_EQ(names.listedWithKey("news"), newsElsewhere);
}

}  // namespace
