// The numbers a link inside a thread page names.
#include "bbs/links/ReplyLink.h"

#include <gtest/gtest.h>

namespace {

using BBS::Links::isLinkInsidePage;
using BBS::Links::replyLinkMessages;

TEST(ReplyLink, NamesTheMessagesOfItsTarget) {
  const struct {
    const char* target;
    std::vector<std::size_t> messages;
  } cases[] = {
      {"#5", {5}},
      {"#5-7", {5, 6, 7}},
      {"#7-5", {5, 6, 7}},
      {"#5,8", {5, 8}},
      {"#5,8-9,2", {5, 8, 9, 2}},
      // Each number once, however often it is written.
      {"#2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2", {2}},
      {"#3,1-4,2", {3, 1, 2, 4}},
      {"#0", {}},
      {"#1-100000", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
      {"#99999999999999999999", {}},
      {"#new", {}},
      {"#5x", {}},
      {"#5-", {}},
      {"#", {}},
      {"5", {}},
      {"http://example.com/#5", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replyLinkMessages(c.target), c.messages) << c.target;
  }
  EXPECT_TRUE(isLinkInsidePage("#new"));
  EXPECT_EQ(BBS::Links::replyLinkMessageCount("#1-100000,5,99999-100001"), 100001u);
  EXPECT_EQ(BBS::Links::replyLinkMessageCount("#2,2,2"), 1u);
  EXPECT_EQ(BBS::Links::replyLinkMessageCount("#5x"), 0u);
  EXPECT_FALSE(isLinkInsidePage("http://example.com/#5"));
}

}  // namespace
