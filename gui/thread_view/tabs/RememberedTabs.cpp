/*
 * Copies the open tabs into the session and rebuilds them from it, working through ThreadTabs both
 * ways. rememberIn walks the tab list, drops what cannot be reopened and renumbers the front tabs
 * to fit what is left. restore opens blank tabs for threads that have a stored copy, selects the
 * front ones, and only then puts back viewing times and messages. The text comes later: ThreadTabs
 * keeps track of the views still waiting, and readStoredPage fills one of them.
 */
#include "gui/thread_view/tabs/RememberedTabs.h"

#include <wx/weakref.h>

#include <cstdint>
#include <vector>

#include "config/Session.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/thread_view/ksBoardTabPage.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/thread_view/tabs/ThreadTabs.h"

RememberedTabs::RememberedTabs(ThreadTabs& threadTabs, ksGuiMgr& guiManager)
    : tabs(threadTabs), manager(guiManager) {}

void RememberedTabs::rememberIn(Config::Session& session, std::optional<std::size_t> limit) const {
  std::vector<Config::ThreadViewBoard> remembered;
  // Full millisecond stamps, kept in step with remembered by board and thread index. The session
  // itself holds whole seconds, too coarse to rank tabs put in front within the same second.
  std::vector<std::vector<std::int64_t>> stamps;
  for (const ThreadTabs::BoardTab& boardTab : tabs.boardTabs()) {
    Config::ThreadViewBoard& board = remembered.emplace_back();
    std::vector<std::int64_t>& boardStamps = stamps.emplace_back();
    board.boardName = boardTab.name;
    board.board = boardTab.board;
    for (size_t t = 0; t < boardTab.threads.size(); ++t) {
      const ksMessageView* view = boardTab.threads[t].view;
      // Placeholders and pages of no known thread cannot be reopened.
      if (view == nullptr || view->thread.board().empty() || view->thread.threadKey().empty()) {
        continue;
      }
      Config::ThreadTab tab;
      tab.boardName = board.boardName;
      tab.thread = view->thread;
      tab.title = boardTab.threads[t].title;
      // A reopened view not yet in front has not been scrolled there.
      tab.scrollMessage = view->messageToShow > 0 ? view->messageToShow : view->messageAtTop();
      tab.lastViewed = view->lastViewed / 1000;
      // The stored index counts remembered threads, not tabs, so it is taken before the push. With
      // tab 0 left out and tab 2 in front, one thread is already stored and frontThread becomes 1.
      if (static_cast<int>(t) == boardTab.frontThread) {
        board.frontThread = static_cast<int>(board.threads.size());
      }
      if (board.board.empty()) board.board = tab.thread.board();
      board.threads.push_back(tab);
      boardStamps.push_back(view->lastViewed);
    }
  }
  if (limit) Config::keepMostRecentlyViewed(remembered, stamps, *limit);
  const int frontBoard = tabs.frontBoard();
  for (size_t b = 0; b < remembered.size(); ++b) {
    // Empty boards are dropped only here, because b must still match the index from frontBoard().
    // If board 0 is empty and board 1 is in front, board 1 is stored as 0 in a session that held
    // no boards.
    if (remembered[b].threads.empty()) continue;
    if (static_cast<int>(b) == frontBoard) {
      session.frontThreadViewBoard = static_cast<int>(session.threadViewBoards.size());
    }
    session.threadViewBoards.push_back(std::move(remembered[b]));
  }
}

void RememberedTabs::restore(const Config::Session& session) {
  // The reader may close tabs while the stored copies are read.
  using View = wxWeakRef<ksMessageView>;
  struct Reopened {
    View view;
    std::int64_t lastViewed;
    int message;
  };
  std::vector<Reopened> reopened;
  std::vector<View> inFront;  // the thread in front of each board
  View frontBoard;            // a thread of the board in front
  for (size_t b = 0; b < session.threadViewBoards.size(); ++b) {
    const Config::ThreadViewBoard& board = session.threadViewBoards[b];
    View anyOfBoard;
    for (size_t t = 0; t < board.threads.size(); ++t) {
      const Config::ThreadTab& thread = board.threads[t];
      if (thread.thread.board().empty() || thread.thread.threadKey().empty() ||
          !ksGuiMgr::hasStoredThread(thread.thread)) {
        continue;
      }
      manager.boardNames().met(thread.thread.board(), board.boardName);
      // Read when the tab first comes to the front (see readStoredPage).
      ksMessageView* view =
          tabs.open(board.boardName, thread.title.empty() ? thread.thread.threadKey() : thread.title,
                    thread.thread);
      if (view == nullptr) continue;
      // Back from seconds to the views' milliseconds: 1700000000123 was stored as 1700000000 and
      // returns as 1700000000000.
      reopened.push_back({view, thread.lastViewed * 1000, thread.scrollMessage});
      anyOfBoard = view;
      // t is the position in the stored list, so threads skipped above do not shift the
      // comparison.
      if (static_cast<int>(t) == board.frontThread) inFront.push_back(view);
    }
    // Any thread of the board will do, since selectBoardOf only climbs from it to the board page.
    // When no thread of the front board could be reopened this stays null and no board is
    // selected.
    if (static_cast<int>(b) == session.frontThreadViewBoard) frontBoard = anyOfBoard;
  }

  for (const View& view : inFront) {
    if (view) tabs.selectThreadOf(*view);
  }
  if (frontBoard) tabs.selectBoardOf(*frontBoard);
  // Stamped as they were, not as reopening put them in front.
  for (const Reopened& thread : reopened) {
    if (!thread.view) continue;
    thread.view->lastViewed = thread.lastViewed;
    thread.view->messageToShow = thread.message;
  }
  // Selecting a tab that was already in front need not raise a page change, so the front view is
  // asked for explicitly. A second request for the same view does no harm: the first one to run
  // takes it off the waiting list.
  tabs.showFrontView();
}

void RememberedTabs::readStoredPage(ksMessageView& view) {
  // The reader may close the tab while the stored copy is read.
  const wxWeakRef<ksMessageView> target(&view);
  const ksGuiMgr::ThreadPage page =
      manager.GetThread(view.thread, ksBoardTabPage::titleOf(view), true);
  if (!target) return;
  if (page.blocks && !page.blocks->empty()) {
    target->showBlocks(std::move(*page.blocks));
    // Moving from the blocks leaves their content unspecified; clearing makes them surely empty.
    page.blocks->clear();
  } else {
    target->showPage(page.page);
  }
}
