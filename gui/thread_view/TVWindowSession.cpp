// What the thread view gives to the session remembered at quit and takes
// back at the next start: its place, and its board and thread tabs with the
// ones in front, where each view was, and when each thread was last in front.
#include <wx/bookctrl.h>
#include <wx/weakref.h>

#include <cstdint>
#include <vector>

#include "config/Session.h"
#include "gui/shared/WindowPlaceKeeper.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/ksBoardTabPage.h"
#include "gui/thread_view/page/ksHtmlView.h"

void TVWindow::rememberIn(Config::Session& session, bool tabs, std::optional<std::size_t> limit) {
  session.threadView = placeKeeper->place();
  if (!tabs) return;
  followBoardOrder();
  const wxBookCtrlBase* boards = boardNotebookInForce();
  std::vector<Config::ThreadViewBoard> remembered;
  std::vector<std::vector<std::int64_t>> stamps;
  for (size_t b = 0; b < boards->GetPageCount(); ++b) {
    const wxBookCtrlBase* threads = threadNotebookInForce(b);
    Config::ThreadViewBoard& board = remembered.emplace_back();
    std::vector<std::int64_t>& boardStamps = stamps.emplace_back();
    board.boardName = boards->GetPageText(b);
    if (const auto* page = dynamic_cast<const ksBoardTabPage*>(boards->GetPage(b))) {
      board.board = page->board;
    }
    for (size_t t = 0; t < threads->GetPageCount(); ++t) {
      const ksHtmlView* view = viewOfThreadPage(threads->GetPage(t));
      // Placeholders and pages of no known thread cannot be reopened.
      if (view == nullptr || view->thread.board().empty() || view->thread.threadKey().empty()) {
        continue;
      }
      Config::ThreadTab tab;
      tab.boardName = board.boardName;
      tab.thread = view->thread;
      tab.title = threads->GetPageText(t);
      // A reopened view not yet in front has not been scrolled there.
      tab.scrollMessage = view->messageToShow > 0 ? view->messageToShow : view->messageAtTop();
      tab.lastViewed = view->lastViewed / 1000;
      if (static_cast<int>(t) == threads->GetSelection()) {
        board.frontThread = static_cast<int>(board.threads.size());
      }
      if (board.board.empty()) board.board = tab.thread.board();
      board.threads.push_back(tab);
      boardStamps.push_back(view->lastViewed);
    }
  }
  if (limit) Config::keepMostRecentlyViewed(remembered, stamps, *limit);
  const int frontBoard = boards->GetSelection();
  for (size_t b = 0; b < remembered.size(); ++b) {
    if (remembered[b].threads.empty()) continue;
    if (static_cast<int>(b) == frontBoard) {
      session.frontThreadViewBoard = static_cast<int>(session.threadViewBoards.size());
    }
    session.threadViewBoards.push_back(std::move(remembered[b]));
  }
}

void TVWindow::restorePlace(const Config::Session& session) {
  if (session.threadView) placeKeeper->restore(*session.threadView);
}

void TVWindow::restoreTabs(const Config::Session& session) {
  // The reader may close tabs while the stored copies are read.
  using View = wxWeakRef<ksHtmlView>;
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
      manager->boardNames().met(thread.thread.board(), board.boardName);
      const ksGuiMgr::ThreadPage page = manager->GetThread(thread.thread, thread.title, true);
      if (page.details.messageCount == 0) continue;
      ksHtmlView* view = placeThread(board.boardName, page.page,
                                     thread.title.empty() ? page.title : thread.title, page.thread);
      if (view == nullptr) continue;
      reopened.push_back({view, thread.lastViewed * 1000, thread.scrollMessage});
      anyOfBoard = view;
      if (static_cast<int>(t) == board.frontThread) inFront.push_back(view);
    }
    if (static_cast<int>(b) == session.frontThreadViewBoard) frontBoard = anyOfBoard;
  }

  // A view's page lies in a thread page of a thread notebook of a board page.
  for (const View& view : inFront) {
    if (!view) continue;
    auto* threads = dynamic_cast<wxBookCtrlBase*>(view->GetParent()->GetParent());
    const int page = threads != nullptr ? threads->FindPage(view->GetParent()) : wxNOT_FOUND;
    if (page != wxNOT_FOUND) threads->SetSelection(static_cast<size_t>(page));
  }
  if (frontBoard) {
    wxBookCtrlBase* boards = boardNotebookInForce();
    const int page = boards->FindPage(frontBoard->GetParent()->GetParent()->GetParent());
    if (page != wxNOT_FOUND) boards->SetSelection(static_cast<size_t>(page));
  }
  // Stamped as they were, not as reopening put them in front.
  for (const Reopened& thread : reopened) {
    if (!thread.view) continue;
    thread.view->lastViewed = thread.lastViewed;
    thread.view->messageToShow = thread.message;
  }
  showRememberedMessage(currentView());
}
