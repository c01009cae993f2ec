/*
 * Checks that marked threads and boards are stored on disk and found again by address. Each test
 * works in a temporary folder, drives a Favourites object on an XML file there and, where writing
 * matters, opens a second object on the same path to see what was stored. The object collects its
 * failures until takeProblems hands them over, so an empty result there is part of the expected
 * outcome.
 */
#include "bbs/marks/Favourites.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"

namespace {

using BBS::BoardAddress;
using BBS::ThreadAddress;
using BBS::Marks::BoardMark;
using BBS::Marks::Favourites;
using BBS::Marks::ThreadMark;

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

TEST(FavouritesTest, ThreadsAndBoardsAreAddedOnceRemovedAndKeptAcrossRuns) {
  TempDir dir;
  const wxString path = wxString::FromUTF8(dir.file(".favourites.xml"));
  const BoardAddress tech(BoardAddress::Scheme::https, "127.0.0.2", "tech");
  const BoardAddress news(BoardAddress::Scheme::http, "127.0.0.1", "news");
  const ThreadMark thread{ThreadAddress(tech, "1700000001"), wxString::FromUTF8("技術"),
                          wxString::FromUTF8("<題> & \"引用\""), 0};
  const ThreadMark other{ThreadAddress(tech, "1700000002"), "", "x", 0};
  const BoardMark board{news, wxString::FromUTF8("ニュース")};
  {
    Favourites favourites(path);
    int changes = 0;
    // Listeners hear of real changes: three first-time adds and one successful remove make 4,
    // while the repeated add and the repeated remove return false and are not counted.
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
  // The first object is gone by now, so whatever this one holds was read from the file.
  Favourites again(path);
  ASSERT_EQ(again.threads().size(), 1u);
  EXPECT_TRUE(again.contains(thread));
  EXPECT_FALSE(again.contains(other));
  // The title holds markup characters and quotes, which come back intact only if writing escapes
  // them and reading undoes it.
  EXPECT_EQ(utf8(again.threads()[0].title), "<題> & \"引用\"");
  EXPECT_EQ(utf8(again.threads()[0].boardName), "技術");
  ASSERT_EQ(again.boards().size(), 1u);
  // Marks are matched by address: the empty name here still finds the board that was stored with
  // one.
  EXPECT_TRUE(again.contains(BoardMark{news, ""}));
  // The same board over another scheme is another address.
  EXPECT_FALSE(again.contains(BoardMark{news.withScheme(BoardAddress::Scheme::https), ""}));
  EXPECT_TRUE(again.threads()[0].thread.board().secure());
  EXPECT_EQ(utf8(again.boards()[0].boardName), "ニュース");
  EXPECT_TRUE(again.takeProblems().empty());
}

// A file of the program before it kept the scheme: its boards and threads
// are read over HTTP.
TEST(FavouritesTest, MarksWithoutASchemeAreReadOverHttp) {
  TempDir dir;
  writeFileBytes(dir.file(".favourites.xml"),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<favourites>\n"
                 "  <board host=\"127.0.0.1\" key=\"news\" name=\"ニュース\"/>\n"
                 "  <thread host=\"127.0.0.2\" board=\"tech\" boardName=\"技術\" "
                 "key=\"1700000001\" title=\"題\" time=\"5\"/>\n"
                 "</favourites>\n");
  Favourites favourites(wxString::FromUTF8(dir.file(".favourites.xml")));
  ASSERT_EQ(favourites.boards().size(), 1u);
  EXPECT_EQ(favourites.boards()[0].board,
            BoardAddress(BoardAddress::Scheme::http, "127.0.0.1", "news"));
  // The thread element carries its own host and board key, so it is read although its board is not
  // among the marked ones.
  ASSERT_EQ(favourites.threads().size(), 1u);
  EXPECT_EQ(
      favourites.threads()[0].thread,
      ThreadAddress(BoardAddress(BoardAddress::Scheme::http, "127.0.0.2", "tech"), "1700000001"));
  EXPECT_EQ(utf8(favourites.threads()[0].title), "題");
  EXPECT_TRUE(favourites.takeProblems().empty());
}

TEST(FavouritesTest, ABoardAndItsThreadsFollowTheBoardToItsNewAddress) {
  TempDir dir;
  const wxString path = wxString::FromUTF8(dir.file(".favourites.xml"));
  const BoardAddress from(BoardAddress::Scheme::http, "old.example.net", "news");
  const BoardAddress to(BoardAddress::Scheme::https, "new.example.net", "news");
  // Shares the host with the moved board, and its thread below shares the key "1", so a move
  // matched by host or thread key alone would drag these marks along.
  const BoardAddress other(BoardAddress::Scheme::http, "old.example.net", "other");
  Favourites favourites(path);
  favourites.add(BoardMark{from, "news"});
  favourites.add(BoardMark{other, "other"});
  favourites.add(ThreadMark{ThreadAddress(from, "1"), "news", "a", 0});
  favourites.add(ThreadMark{ThreadAddress(other, "1"), "other", "b", 0});
  favourites.rekeyBoard(from, to);
  // Opened while the first object still lives, so the move has to be on disk by the time
  // rekeyBoard returns.
  const Favourites again(path);
  for (const Favourites* f : std::initializer_list<const Favourites*>{&favourites, &again}) {
    ASSERT_EQ(f->boards().size(), 2u);
    // Moved marks keep their places: removing and adding them again at the end would swap the two
    // entries.
    EXPECT_EQ(f->boards()[0].board, to);
    EXPECT_EQ(f->boards()[1].board, other);
    ASSERT_EQ(f->threads().size(), 2u);
    EXPECT_EQ(f->threads()[0].thread, ThreadAddress(to, "1"));
    EXPECT_EQ(f->threads()[1].thread, ThreadAddress(other, "1"));
  }
  EXPECT_TRUE(favourites.takeProblems().empty());
}

TEST(FavouritesTest, AFileOfAnotherKindIsSetAsideAndReported) {
  TempDir dir;
  // This is well-formed XML; the root element alone makes it the wrong kind of file.
  writeFileBytes(dir.file(".favourites.xml"), "<?xml version=\"1.0\"?><history/>");
  Favourites favourites(wxString::FromUTF8(dir.file(".favourites.xml")));
  EXPECT_TRUE(favourites.threads().empty());
  const Problems problems = favourites.takeProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(utf8(problems[0].text).find(".favourites.xml.broken"), std::string::npos);
  EXPECT_EQ(utf8(problems[0].caption), "えらー");
  // The rejected bytes are kept unchanged under the new name, so starting with an empty list loses
  // nothing.
  EXPECT_EQ(readFileBytes(dir.file(".favourites.xml.broken")), "<?xml version=\"1.0\"?><history/>");
}

}  // namespace
