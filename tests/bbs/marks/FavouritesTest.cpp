#include "bbs/marks/Favourites.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

namespace {

using BBS::Marks::BoardMark;
using BBS::Marks::Favourites;
using BBS::Marks::ThreadMark;

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

TEST(FavouritesTest, ThreadsAndBoardsAreAddedOnceRemovedAndKeptAcrossRuns) {
  TempDir dir;
  const wxString path = wxString::FromUTF8(dir.file(".favourites.xml"));
  const ThreadMark thread{"127.0.0.2",
                          "tech",
                          wxString::FromUTF8("技術"),
                          "1700000001",
                          wxString::FromUTF8("<題> & \"引用\""),
                          0};
  const ThreadMark other{"127.0.0.2", "tech", "", "1700000002", "x", 0};
  const BoardMark board{"127.0.0.1", "news", wxString::FromUTF8("ニュース")};
  {
    Favourites favourites(path);
    int changes = 0;
    favourites.listeners().subscribe([&] { ++changes; });
    EXPECT_TRUE(favourites.add(thread));
    EXPECT_FALSE(favourites.add(thread));
    EXPECT_TRUE(favourites.add(other));
    EXPECT_TRUE(favourites.add(board));
    EXPECT_TRUE(favourites.remove(other));
    EXPECT_FALSE(favourites.remove(other));
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(favourites.takeProblems().empty());
  }
  Favourites again(path);
  ASSERT_EQ(again.threads().size(), 1u);
  EXPECT_TRUE(again.contains(thread));
  EXPECT_FALSE(again.contains(other));
  EXPECT_EQ(utf8(again.threads()[0].title), "<題> & \"引用\"");
  EXPECT_EQ(utf8(again.threads()[0].boardName), "技術");
  ASSERT_EQ(again.boards().size(), 1u);
  EXPECT_TRUE(again.contains(BoardMark{"127.0.0.1", "news", ""}));
  EXPECT_EQ(utf8(again.boards()[0].boardName), "ニュース");
  EXPECT_TRUE(again.takeProblems().empty());
}

TEST(FavouritesTest, AFileOfAnotherKindIsSetAsideAndReported) {
  TempDir dir;
  writeFileBytes(dir.file(".favourites.xml"), "<?xml version=\"1.0\"?><history/>");
  Favourites favourites(wxString::FromUTF8(dir.file(".favourites.xml")));
  EXPECT_TRUE(favourites.threads().empty());
  const Problems problems = favourites.takeProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(utf8(problems[0].text).find(".favourites.xml.broken"), std::string::npos);
  EXPECT_EQ(utf8(problems[0].caption), "えらー");
  EXPECT_EQ(readFileBytes(dir.file(".favourites.xml.broken")), "<?xml version=\"1.0\"?><history/>");
}

}  // namespace
