#include "config/Session.h"

#include <gtest/gtest.h>

namespace {

using namespace Config;

TEST(Session, PlacesAreClampedToWhatAScreenCanName) {
  Session s;
  s.mainWindow = WindowPlace{-100000, 100000, 0, 99999, true};
  s.threadView = WindowPlace{-20, 40, 800, 600, false};
  s.mainSashPosition = -5;
  const Session c = clamped(s);
  EXPECT_EQ(c.mainWindow, (WindowPlace{-32768, 32767, 1, 32767, true}));
  EXPECT_EQ(c.threadView, s.threadView);
  EXPECT_EQ(c.mainSashPosition, 0);
}

TEST(Session, FrontTabsNameATabOrNone) {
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
    EXPECT_EQ(result.frontThreadViewBoard, -1);
  }
}

TEST(Session, ScrollPositionsAndTimesAreNeverNegative) {
  Session s;
  s.threadViewBoards.resize(1);
  s.threadViewBoards[0].threads = {ThreadTab{"b", "u", "1", "t", -3, -9}};
  const ThreadTab tab = clamped(s).threadViewBoards[0].threads[0];
  EXPECT_EQ(tab.scrollMessage, 0);
  EXPECT_EQ(tab.lastViewed, 0);
}

}  // namespace
