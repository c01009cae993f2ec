#pragma once
// What the program remembers of the last session, written at quit: where
// the two top-level windows were, the main window's sash and open
// categories, and the tabs of both windows in order with the one in front.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "bbs/address/BoardAddress.h"
#include "bbs/address/ThreadAddress.h"

namespace Config {

struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
  bool maximized = false;
};

// A board's tab in the main window. A board whose address could not be read
// back has an empty one.
struct BoardTab {
  wxString boardName;
  BBS::BoardAddress board;
};

// A thread's tab in the thread view. A thread whose address could not be
// read back has an empty one.
struct ThreadTab {
  wxString boardName;
  BBS::ThreadAddress thread;
  wxString title;
  int scrollMessage = 0;        // the message number shown at the top
  std::int64_t lastViewed = 0;  // seconds since 1970 (UTC)
};

// A board's tab in the thread view, with its threads' tabs.
struct ThreadViewBoard {
  wxString boardName;
  BBS::BoardAddress board;
  std::vector<ThreadTab> threads;
  int frontThread = -1;  // an index into threads, -1 for none
};

struct Session {
  std::optional<WindowPlace> mainWindow;  // none: the window's own place
  std::optional<WindowPlace> threadView;
  std::optional<int> mainSashPosition;
  std::vector<wxString> expandedCategories;
  std::vector<BoardTab> boardTabs;
  int frontBoardTab = -1;
  std::vector<ThreadViewBoard> threadViewBoards;
  int frontThreadViewBoard = -1;
};

// Places, positions and indexes clamped into what can name a place or a tab.
Session clamped(Session session);
// The tabs of the board at from name it at to instead.
void rekeyBoard(Session& session, const BBS::BoardAddress& from, const BBS::BoardAddress& to);

// Keeps in boards the limit threads with the latest stamps (stamps[b][t]
// goes with boards[b].threads[t]); of equal stamps the earlier tab stays. A
// board's front thread follows its tab, or is none when that tab goes; a
// board whose threads all go stays, empty.
void keepMostRecentlyViewed(std::vector<ThreadViewBoard>& boards,
                            const std::vector<std::vector<std::int64_t>>& stamps,
                            std::size_t limit);

// The part of a display that windows may take, in screen pixels.
struct ScreenArea {
  int x = 0;
  int y = 0;
  int width = 1;
  int height = 1;
};

// place moved and shrunk, as little as can be, into area, so that a window
// put there can be seen and grabbed; whether it is maximized is kept.
WindowPlace placedInside(const WindowPlace& place, const ScreenArea& area);

bool operator==(const WindowPlace& a, const WindowPlace& b);
bool operator==(const BoardTab& a, const BoardTab& b);
bool operator==(const ThreadTab& a, const ThreadTab& b);
bool operator==(const ThreadViewBoard& a, const ThreadViewBoard& b);
bool operator==(const Session& a, const Session& b);
inline bool operator!=(const Session& a, const Session& b) { return !(a == b); }

}  // namespace Config
