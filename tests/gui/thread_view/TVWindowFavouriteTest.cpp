// The page menu keeps the thread in front among the favourites and takes it
// from them again; a page that shows no known thread has nothing to keep.
#include <gtest/gtest.h>

#include "bbs/marks/Favourites.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

// Drives the favourites entry of the page menu from end to end: the sample service supplies a
// board and a thread, the window shows it, and sending the menu's event changes what
// manager.favourites() holds. The manager and window are references into shown, so shown must stay
// declared before them.
class TVWindowFavourite : public SampleServiceFixture {
 protected:
  RecordingUiRequests ui;
  ShownThreadView shown;
  ksGuiMgr& manager = shown.manager;
  TVWindow& window = *shown.window;
};

TEST_F(TVWindowFavourite, ThePageMenuAddsAndRemovesTheThread) {
  const auto categories = manager.GetBoardList(false);
  const ksGuiMgr::BoardEntry& board = categories.at(0).at(1);
  const ksGuiMgr::ThreadEntry thread = manager.GetThreadList(board.board, false).at(0);
  // Taken before showThread, so this is still the placeholder view, where the entry must be
  // disabled.
  ksMessageView* placeholder = window.currentView();
  ASSERT_NE(placeholder, nullptr);
  ThreadPageMenu& empty = window.prepareContextMenu(*placeholder, wxPoint(1, 1));
  EXPECT_FALSE(empty.IsEnabled(ThreadPageMenu::ID_FAVOURITE));

  const ksGuiMgr::ThreadPage page = manager.GetThread(thread.thread, thread.title);
  window.showThread(board.name, page);
  processEvents();
  ksMessageView* view = window.currentView();
  ASSERT_NE(view, nullptr);
  ThreadPageMenu& menu = window.prepareContextMenu(*view, wxPoint(1, 1));
  ASSERT_TRUE(menu.IsEnabled(ThreadPageMenu::ID_FAVOURITE));
  EXPECT_EQ(utf8(menu.GetLabel(ThreadPageMenu::ID_FAVOURITE)), "お気に入りに追加");
  menu.SendEvent(ThreadPageMenu::ID_FAVOURITE);

  ASSERT_EQ(manager.favourites().threads().size(), 1u);
  const BBS::Marks::ThreadMark& kept = manager.favourites().threads()[0];
  EXPECT_EQ(kept.thread, thread.thread);
  // The board name can only come from what showThread was given, since the page was read by thread
  // alone.
  EXPECT_EQ(kept.boardName, board.name);
  EXPECT_EQ(kept.title, page.title);

  // The menu is prepared again after the change; the same identifier now carries the removal
  // label, and sending it empties the list.
  ThreadPageMenu& again = window.prepareContextMenu(*view, wxPoint(1, 1));
  EXPECT_EQ(utf8(again.GetLabel(ThreadPageMenu::ID_FAVOURITE)), "お気に入りから削除");
  again.SendEvent(ThreadPageMenu::ID_FAVOURITE);
  EXPECT_TRUE(manager.favourites().threads().empty());
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
