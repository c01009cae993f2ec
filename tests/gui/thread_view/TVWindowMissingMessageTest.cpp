// A reply link, or a remembered place, naming a message the thread does not
// have: the view stays where it is, the status bar says
// "N 番目のレスはありません", and no box comes up.
#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include "config/Session.h"
#include "gui/support/EventPump.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

// Leads the thread view to a message number past the thread's end, once by a click on a link and
// once by a restored session, and checks where it stands afterwards. Each test opens its thread,
// triggers the jump, then reads the status bar through this helper and the position from the view.
// RecordingUiRequests collects the boxes asked for, so an empty list means that none came up. The
// second test needs the sample service, because its session names a thread fetched from there.
std::string statusOf(TVWindow& window) { return utf8(window.GetStatusBar()->GetStatusText()); }

TEST(TVWindowMissingMessage, AReplyLinkToNoMessageLeavesThePlaceAndSaysSo) {
  RecordingUiRequests ui;
  ShownThreadView shown;
  TVWindow& window = *shown.window;
  std::vector<std::string> bodies;
  for (int i = 1; i <= 60; ++i) bodies.push_back("message " + std::to_string(i));
  // Bodies count from 0 and messages from 1, so index 39 is message 40; 1200 is far past the 60
  // made here.
  bodies[39] = "see <a href=\"#1200\">&gt;&gt;1200</a>";
  window.showThread("news", threadPage(bodies), "thread");
  processEvents();
  processEvents();
  ksMessageView* view = window.currentView();
  ASSERT_NE(view, nullptr);
  // Starting away from the top lets the checks below tell a view that stayed from one that jumped
  // to the start.
  ASSERT_TRUE(view->scrollToMessage("40"));
  processEvents();
  const std::int64_t before = view->scrollPosition();
  const wxPoint link = linkPoint(*view, "#1200");
  ASSERT_NE(link, wxDefaultPosition);

  leftClick(*view, link);
  EXPECT_EQ(view->scrollPosition(), before);
  EXPECT_EQ(view->messageAtTop(), 40);
  EXPECT_EQ(statusOf(window), "1200 番目のレスはありません");
  EXPECT_TRUE(ui.messages.empty());
}

class TVWindowMissingRememberedMessage : public SampleServiceFixture {
 protected:
  // Members are built in this order: manager and window refer into shown, so shown must come
  // before them.
  RecordingUiRequests ui;
  ShownThreadView shown;
  ksGuiMgr& manager = shown.manager;
  TVWindow& window = *shown.window;
};

TEST_F(TVWindowMissingRememberedMessage, APlacePastTheEndLeavesTheTopAndSaysSo) {
  const auto categories = manager.GetBoardList(false);
  const ksGuiMgr::BoardEntry& board = categories.at(0).at(1);
  const ksGuiMgr::ThreadEntry entry = manager.GetThreadList(board.board, false).at(0);
  // Fetched once, so that a stored copy is there to reopen.
  const ksGuiMgr::ThreadPage fetched = manager.GetThread(entry.thread, entry.title);
  ASSERT_GT(fetched.details.messageCount, 0u);
  // Taken from the fetched count, so the place is missing whatever the sample's length: 50
  // messages would give 150.
  const int pastTheEnd = static_cast<int>(fetched.details.messageCount) + 100;

  Config::Session session;
  Config::ThreadViewBoard& boardTab = session.threadViewBoards.emplace_back();
  boardTab.boardName = board.name;
  boardTab.board = board.board;
  boardTab.frontThread = 0;
  Config::ThreadTab tab;
  tab.boardName = board.name;
  tab.thread = fetched.thread;
  tab.title = fetched.title;
  tab.scrollMessage = pastTheEnd;
  boardTab.threads.push_back(tab);
  session.frontThreadViewBoard = 0;
  window.restoreTabs(session);
  const std::string said = std::to_string(pastTheEnd) + " 番目のレスはありません";
  EXPECT_TRUE(pumpUntil([&] { return statusOf(window) == said; })) << statusOf(window);

  ksMessageView* view = window.currentView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->thread, fetched.thread);
  EXPECT_GT(view->rowCount(), 0u);
  EXPECT_EQ(view->scrollPosition(), 0);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
