/*
 * Keeps a remembered session consistent: values fitted to their ranges, windows fitted to a
 * display, surplus thread tabs dropped and a board's address replaced. The front tabs are plain
 * indexes into the lists beside them, so code that shortens a list must also correct its index, as
 * keepMostRecentlyViewed() does. clamped() and placedInside() return changed copies;
 * keepMostRecentlyViewed() and rekeyBoard() change their argument in place.
 */
#include "config/Session.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "app/Settings.h"

namespace Config {

namespace {

// An index into a list of count tabs, or -1.
int clampedIndex(int index, std::size_t count) {
  // Of three tabs, index 7 becomes 2, the last, and -5 becomes -1. An empty list has no front tab
  // whatever the index says.
  if (index < 0 || count == 0) return -1;
  return std::min(index, static_cast<int>(count) - 1);
}

void clampPlace(std::optional<WindowPlace>& place) {
  // A place that was never stored stays absent, which leaves the window its own place.
  if (!place) return;
  place->x = Settings::windowCoordinateRange.clamp(place->x);
  place->y = Settings::windowCoordinateRange.clamp(place->y);
  place->width = Settings::windowLengthRange.clamp(place->width);
  place->height = Settings::windowLengthRange.clamp(place->height);
}

auto fields(const WindowPlace& p) { return std::tie(p.x, p.y, p.width, p.height, p.maximized); }
auto fields(const BoardTab& t) { return std::tie(t.boardName, t.board); }
auto fields(const ThreadTab& t) {
  return std::tie(t.boardName, t.thread, t.title, t.scrollMessage, t.lastViewed);
}
auto fields(const ThreadViewBoard& b) {
  return std::tie(b.boardName, b.board, b.threads, b.frontThread);
}
// The lists in this tuple are compared element by element through operator== of BoardTab and
// ThreadViewBoard, which come back to the overloads above.
auto fields(const Session& s) {
  return std::tie(s.mainWindow, s.threadView, s.mainSashPosition, s.expandedCategories, s.boardTabs,
                  s.frontBoardTab, s.threadViewBoards, s.frontThreadViewBoard);
}

}  // namespace

Session clamped(Session session) {
  clampPlace(session.mainWindow);
  clampPlace(session.threadView);
  if (session.mainSashPosition) {
    session.mainSashPosition =
        std::clamp(*session.mainSashPosition, 0, Settings::windowLengthRange.max);
  }
  session.frontBoardTab = clampedIndex(session.frontBoardTab, session.boardTabs.size());
  for (ThreadViewBoard& board : session.threadViewBoards) {
    for (ThreadTab& thread : board.threads) {
      thread.scrollMessage = std::max(thread.scrollMessage, 0);
      // The type is spelled out because std::clamp deduces a single type from its three arguments,
      // which need not agree here.
      thread.lastViewed = std::clamp<std::int64_t>(thread.lastViewed, 0, Settings::maxStoredSeconds);
    }
    board.frontThread = clampedIndex(board.frontThread, board.threads.size());
  }
  session.frontThreadViewBoard =
      clampedIndex(session.frontThreadViewBoard, session.threadViewBoards.size());
  return session;
}

WindowPlace placedInside(const WindowPlace& place, const ScreenArea& area) {
  WindowPlace result = place;
  result.width = std::clamp(result.width, 1, std::max(area.width, 1));
  result.height = std::clamp(result.height, 1, std::max(area.height, 1));
  // The size is cut first because the furthest position depends on it. In an area at 0 that is
  // 1000 wide, a window at 900 with width 300 moves to 700; one 1200 wide is first cut to 1000 and
  // then lands at 0.
  result.x = std::clamp(result.x, area.x, area.x + area.width - result.width);
  result.y = std::clamp(result.y, area.y, area.y + area.height - result.height);
  return result;
}

// Flattens the stamps into one list, sorts it, marks the first limit entries and rebuilds each
// board from its marked threads, so the tabs that stay keep their order. With stamps 5, 9 on the
// first board, 9 on the second and a limit of 2, the thread stamped 5 goes.
void keepMostRecentlyViewed(std::vector<ThreadViewBoard>& boards,
                            const std::vector<std::vector<std::int64_t>>& stamps,
                            std::size_t limit) {
  struct Entry {
    std::int64_t stamp;
    std::size_t board;
    std::size_t thread;
  };
  std::vector<Entry> entries;
  for (std::size_t b = 0; b < stamps.size(); ++b) {
    for (std::size_t t = 0; t < stamps[b].size(); ++t) entries.push_back({stamps[b][t], b, t});
  }
  // Nothing has to go, so the boards and their front threads are left as they are.
  if (entries.size() <= limit) return;
  // Entries were added board by board and tab by tab, so a stable sort leaves equal stamps in tab
  // order; an unstable one could drop either.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.stamp > b.stamp; });
  std::vector<std::vector<bool>> kept(boards.size());
  for (std::size_t b = 0; b < boards.size(); ++b) kept[b].assign(boards[b].threads.size(), false);
  // The indexes come from stamps and are used unchecked, so stamps must not name a board or thread
  // that boards lacks.
  for (std::size_t i = 0; i < limit; ++i) kept[entries[i].board][entries[i].thread] = true;
  for (std::size_t b = 0; b < boards.size(); ++b) {
    ThreadViewBoard& board = boards[b];
    std::vector<ThreadTab> threads;
    int front = -1;
    for (std::size_t t = 0; t < board.threads.size(); ++t) {
      if (!kept[b][t]) continue;
      // Taken before the push, the count of threads kept so far is the new index of this one:
      // front thread 1 becomes 0 when thread 0 goes.
      if (static_cast<int>(t) == board.frontThread) front = static_cast<int>(threads.size());
      threads.push_back(board.threads[t]);
    }
    board.threads = std::move(threads);
    board.frontThread = front;
  }
}

void rekeyBoard(Session& session, const BBS::BoardAddress& from, const BBS::BoardAddress& to) {
  for (BoardTab& tab : session.boardTabs) {
    if (tab.board == from) tab.board = to;
  }
  for (ThreadViewBoard& board : session.threadViewBoards) {
    if (board.board == from) board.board = to;
    for (ThreadTab& thread : board.threads) {
      // Each thread is tested by its own address, whatever the address of the board tab above it.
      // Names and titles stay as they are.
      if (thread.thread.board() == from) thread.thread = thread.thread.onBoard(to);
    }
  }
}

bool operator==(const WindowPlace& a, const WindowPlace& b) { return fields(a) == fields(b); }
bool operator==(const BoardTab& a, const BoardTab& b) { return fields(a) == fields(b); }
bool operator==(const ThreadTab& a, const ThreadTab& b) { return fields(a) == fields(b); }
bool operator==(const ThreadViewBoard& a, const ThreadViewBoard& b) {
  return fields(a) == fields(b);
}
bool operator==(const Session& a, const Session& b) { return fields(a) == fields(b); }

}  // namespace Config
