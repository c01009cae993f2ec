/*
 * Checks the rules that make a stored session usable again: values are clamped, windows are moved
 * onto a screen area, the thread tabs viewed longest ago are dropped, and tabs follow a board to a
 * new address. clamped() and placedInside() return a new value, while keepMostRecentlyViewed() and
 * rekeyBoard() change what they are given. A front index counts within its own list, and -1 means
 * that no tab is in front.
 */
#include "config/Session.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Config;

TEST(Session, PlacesAreClampedToWhatAScreenCanName) {
  Session s;
  // Positions are held to -32768 to 32767 and sizes to 1 to 32767, so the width of 0 becomes 1.
  // The maximized flag passes through.
  s.mainWindow = WindowPlace{-100000, 100000, 0, 99999, true};
  // A slightly negative position is legal, as for a window partly off the left edge, so this place
  // must come back unchanged.
  s.threadView = WindowPlace{-20, 40, 800, 600, false};
  s.mainSashPosition = -5;
  const Session c = clamped(s);
  EXPECT_EQ(c.mainWindow, (WindowPlace{-32768, 32767, 1, 32767, true}));
  EXPECT_EQ(c.threadView, s.threadView);
  EXPECT_EQ(c.mainSashPosition, 0);
}

TEST(Session, FrontTabsNameATabOrNone) {
  // With no tabs the front is -1, a negative index such as -7 becomes -1, and one past the end
  // falls back to the last tab: 99 of 3 gives 2.
  const struct {
    int front;
    size_t tabs;
    int expected;
  } cases[] = {{0, 0, -1}, {3, 0, -1}, {-1, 2, -1}, {-7, 2, -1},
               {0, 2, 0},  {1, 2, 1},  {2, 2, 1},   {99, 3, 2}};
  for (const auto& c : cases) {
    Session s;
    s.boardTabs.resize(c.tabs);
    s.frontBoardTab = c.front;
    s.threadViewBoards.resize(1);
    s.threadViewBoards[0].threads.resize(c.tabs);
    s.threadViewBoards[0].frontThread = c.front;
    const Session result = clamped(s);
    EXPECT_EQ(result.frontBoardTab, c.expected) << c.front << " of " << c.tabs;
    EXPECT_EQ(result.threadViewBoards[0].frontThread, c.expected) << c.front << " of " << c.tabs;
    // Having one board does not make clamped() put it in front.
    EXPECT_EQ(result.frontThreadViewBoard, -1);
  }
}

TEST(Session, ScrollPositionsAndTimesAreNeverNegative) {
  Session s;
  s.threadViewBoards.resize(1);
  s.threadViewBoards[0].threads = {ThreadTab{"b", BBS::ThreadAddress(), "t", -3, -9}};
  const ThreadTab tab = clamped(s).threadViewBoards[0].threads[0];
  EXPECT_EQ(tab.scrollMessage, 0);
  EXPECT_EQ(tab.lastViewed, 0);
}

// A moment read from the store is counted in milliseconds when tabs come
// back; the largest one the store may name still fits.
TEST(Session, TimesEndWithinWhatMillisecondsCanCount) {
  Session s;
  s.threadViewBoards.resize(1);
  s.threadViewBoards[0].threads = {ThreadTab{"b", BBS::ThreadAddress(), "t", 0, INT64_MAX}};
  const std::int64_t seconds = clamped(s).threadViewBoards[0].threads[0].lastViewed;
  // INT64_MAX / 1000 is the largest number of seconds that can be multiplied by 1000 without
  // overflowing a signed 64-bit integer.
  EXPECT_LE(seconds, INT64_MAX / 1000);
  EXPECT_GE(seconds, 4102444800);  // 2100 stays as it is
}

// A remembered place brought onto the screen it would stand on. (Following
// and putting back a window is shown on the program's own windows, in
// ksGuiMgrSessionTest.)
TEST(Session, PlacesAreMovedAndShrunkOntoTheArea) {
  // The area ends at x 1280 and at y 24 + 1000 = 1024. A window of 800 by 600 wanted at 1000, 900
  // would pass both edges, so it moves to 1280 - 800 = 480 and 1024 - 600 = 424. A size is cut
  // only where it exceeds the area, as 5000 by 3000 does.
  const ScreenArea area{0, 24, 1280, 1000};
  const struct {
    const char* what;
    WindowPlace wanted;
    WindowPlace expected;
  } cases[] = {
      {"inside stays", {100, 100, 800, 600, false}, {100, 100, 800, 600, false}},
      {"off the left and top", {-300, -50, 800, 600, false}, {0, 24, 800, 600, false}},
      {"past the right and bottom", {1000, 900, 800, 600, false}, {480, 424, 800, 600, false}},
      {"larger than the area", {-10, 0, 5000, 3000, false}, {0, 24, 1280, 1000, false}},
      {"far away", {30000, 30000, 400, 300, false}, {880, 724, 400, 300, false}},
      {"maximized stays so", {-300, -50, 800, 600, true}, {0, 24, 800, 600, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(placedInside(c.wanted, area), c.expected) << c.what;
  }
}

// Each thread tab as "board:title", "*" after the one in front.
std::vector<std::string> tabsOf(const std::vector<ThreadViewBoard>& boards) {
  std::vector<std::string> tabs;
  for (const ThreadViewBoard& board : boards) {
    for (std::size_t t = 0; t < board.threads.size(); ++t) {
      // The cast matches the signed frontThread. When that is -1 no index equals it, and no tab of
      // the board gets the star.
      tabs.push_back(std::string(board.boardName.utf8_str()) + ":" +
                     std::string(board.threads[t].title.utf8_str()) +
                     (static_cast<int>(t) == board.frontThread ? "*" : ""));
    }
  }
  return tabs;
}

TEST(Session, TheMostRecentlyViewedThreadsAreKeptInTheirTabsOrder) {
  // Built anew for each case, because keepMostRecentlyViewed() trims the vector it is given.
  const auto boards = [] {
    std::vector<ThreadViewBoard> made(2);
    made[0].boardName = "news";
    made[1].boardName = "game";
    for (const char* title : {"a", "b", "c"})
      made[0].threads.push_back({"news", BBS::ThreadAddress(), title});
    for (const char* title : {"d", "e"})
      made[1].threads.push_back({"game", BBS::ThreadAddress(), title});
    // b stands in front at index 1. Once a is dropped b moves to index 0, and the front index has
    // to follow it.
    made[0].frontThread = 1;
    made[1].frontThread = 0;
    return made;
  };
  // The stamps run parallel to boards and threads: a 5, b 40, c 10, d 30, e 10. A limit of 3
  // therefore keeps 40, 30 and one of the two 10s.
  const std::vector<std::vector<std::int64_t>> stamps = {{5, 40, 10}, {30, 10}};
  const struct {
    std::size_t limit;
    std::vector<std::string> kept;
  } cases[] = {
      {5, {"news:a", "news:b*", "news:c", "game:d*", "game:e"}},
      {9, {"news:a", "news:b*", "news:c", "game:d*", "game:e"}},
      // Of the two stamped 10, the earlier tab stays.
      {3, {"news:b*", "news:c", "game:d*"}},
      // The front tab goes: the board has none in front.
      {1, {"news:b*"}},
      {0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    std::vector<ThreadViewBoard> kept = boards();
    keepMostRecentlyViewed(kept, stamps, c.limit);
    EXPECT_EQ(tabsOf(kept), c.kept);
    // A board that loses all its threads stays in the list as an empty one, so the positions of
    // the boards do not shift.
    ASSERT_EQ(kept.size(), 2u);
    if (kept[1].threads.empty()) {
      EXPECT_EQ(kept[1].frontThread, -1);
    }
  }
  std::vector<ThreadViewBoard> noFront = boards();
  // Here b, the front tab, has the oldest stamp and goes, together with e. Although a and c
  // remain, neither is brought forward in its place.
  keepMostRecentlyViewed(noFront, {{5, 1, 10}, {30, 2}}, 3);
  EXPECT_EQ(tabsOf(noFront), (std::vector<std::string>{"news:a", "news:c", "game:d*"}));
  EXPECT_EQ(noFront[0].frontThread, -1);
}

TEST(Session, TabsFollowABoardToItsNewAddress) {
  using BBS::BoardAddress;
  using BBS::ThreadAddress;
  const BoardAddress from(BoardAddress::Scheme::http, "old.example.net", "news");
  const BoardAddress to(BoardAddress::Scheme::https, "new.example.net", "news");
  // Shares scheme and host with the board that moves but not its name, so matching by host alone
  // would wrongly move it too.
  const BoardAddress other(BoardAddress::Scheme::http, "old.example.net", "other");
  Session s;
  s.boardTabs = {{"news", from}, {"other", other}};
  ThreadViewBoard news{"news", from, {{"news", ThreadAddress(from, "1"), "t", 3, 4}}, 0};
  // A board that stays can hold a thread of one that moves, so each thread's own address has to be
  // compared, not just that of the board holding it.
  ThreadViewBoard mixed{"mixed",
                        other,
                        {{"news", ThreadAddress(from, "2"), "u", 0, 0},
                         {"other", ThreadAddress(other, "3"), "v", 0, 0}},
                        1};
  s.threadViewBoards = {news, mixed};
  rekeyBoard(s, from, to);
  EXPECT_EQ(s.boardTabs[0].board, to);
  EXPECT_EQ(s.boardTabs[1].board, other);
  EXPECT_EQ(s.threadViewBoards[0].board, to);
  EXPECT_EQ(s.threadViewBoards[0].threads[0].thread, ThreadAddress(to, "1"));
  EXPECT_EQ(s.threadViewBoards[0].threads[0].scrollMessage, 3);
  EXPECT_EQ(s.threadViewBoards[1].board, other);
  EXPECT_EQ(s.threadViewBoards[1].threads[0].thread, ThreadAddress(to, "2"));
  EXPECT_EQ(s.threadViewBoards[1].threads[1].thread, ThreadAddress(other, "3"));
}

}  // namespace
