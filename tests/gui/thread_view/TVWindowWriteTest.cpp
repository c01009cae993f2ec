// The thread view opens the writing window of the thread in front from the
// tool, the menu and the page menu, and a reply over a message starts with
// ">>N"; one window per thread, which comes forward when opened again.
#include <gtest/gtest.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "gui/support/SampleServiceFixture.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/support/WritingWindows.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/writing/WritingWindow.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

class TVWindowWrite : public SampleServiceFixture {
 protected:
  void SetUp() override {
    // The window a written message is reported to, as OpenThreadWindow sets it.
    manager.threadWindow = &window;
    const auto categories = manager.GetBoardList(false);
    board = categories.at(0).at(1);
    threads = manager.GetThreadList(board.board, false);
    ASSERT_GE(threads.size(), 2u);
  }
  void TearDown() override { WritingWindows::closeAll(); }

  ksMessageView& show(const ksGuiMgr::ThreadEntry& thread) {
    const ksGuiMgr::ThreadPage page = manager.GetThread(thread.thread, thread.title);
    shownTitle = utf8(page.title);
    window.showThread(board.name, page);
    processEvents();
    return *window.currentView();
  }

  void clickTool(long id) {
    wxToolBar* tools = window.GetToolBar();
    wxCommandEvent click(wxEVT_TOOL, id);
    click.SetEventObject(tools);
    tools->GetEventHandler()->ProcessEvent(click);
  }
  void chooseMenu(long id) {
    wxCommandEvent menu(wxEVT_MENU, id);
    window.GetEventHandler()->ProcessEvent(menu);
  }

  // A point inside message number of view, scrolled to it.
  wxPoint pointInMessage(ksMessageView& view, int number) {
    const wxString name = wxString::Format("%d", number);
    EXPECT_TRUE(view.scrollToMessage(name));
    processEvents();
    const int top = static_cast<int>(view.topOf(name) - view.scrollPosition());
    return wxPoint(20, top + 8);
  }

  std::string bodyOf(WritingWindow& writing) {
    return utf8(WritingWindows::field(writing, "ID_WRITE_BODY").GetValue());
  }

  RecordingUiRequests ui;
  ShownThreadView shown;
  ksGuiMgr& manager = shown.manager;
  TVWindow& window = *shown.window;
  ksGuiMgr::BoardEntry board;
  std::vector<ksGuiMgr::ThreadEntry> threads;
  std::string shownTitle;
};

TEST_F(TVWindowWrite, ToolMenuAndPageMenuOpenOneWindowPerThread) {
  ksMessageView& first = show(threads[0]);

  clickTool(TVWindow::ID_WRITE_TOOL);
  ASSERT_EQ(WritingWindows::open().size(), 1u);
  WritingWindow* writing = WritingWindows::open().front();
  EXPECT_EQ(utf8(writing->GetTitle()), "書き込み - " + shownTitle);
  EXPECT_TRUE(writing->IsShown());
  WritingWindows::field(*writing, "ID_WRITE_BODY").ChangeValue("draft");

  // Opened again, from anywhere, it is the same window with its draft.
  chooseMenu(TVWindow::ID_MENU_WRITE);
  ThreadPageMenu& menu = window.prepareContextMenu(first, wxPoint(1, 1));
  ASSERT_TRUE(menu.IsEnabled(ThreadPageMenu::ID_WRITE));
  EXPECT_EQ(utf8(menu.GetLabel(ThreadPageMenu::ID_WRITE)), "このスレに書き込む");
  menu.SendEvent(ThreadPageMenu::ID_WRITE);
  ASSERT_EQ(WritingWindows::open().size(), 1u);
  EXPECT_EQ(bodyOf(*writing), "draft");

  // Another thread has a window of its own.
  show(threads[1]);
  chooseMenu(TVWindow::ID_MENU_WRITE);
  EXPECT_EQ(WritingWindows::open().size(), 2u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(TVWindowWrite, AReplyOverAMessageStartsWithItsNumber) {
  ksMessageView& view = show(threads[0]);
  ThreadPageMenu& menu = window.prepareContextMenu(view, pointInMessage(view, 3));
  ASSERT_TRUE(menu.IsEnabled(ThreadPageMenu::ID_REPLY));
  EXPECT_EQ(utf8(menu.GetLabel(ThreadPageMenu::ID_REPLY)), "このレスに返信");
  menu.SendEvent(ThreadPageMenu::ID_REPLY);
  ASSERT_EQ(WritingWindows::open().size(), 1u);
  WritingWindow& writing = *WritingWindows::open().front();
  EXPECT_EQ(bodyOf(writing), ">>3\n");

  // A second reply goes to the same message's window, after what is there.
  ThreadPageMenu& again = window.prepareContextMenu(view, pointInMessage(view, 1));
  again.SendEvent(ThreadPageMenu::ID_REPLY);
  EXPECT_EQ(WritingWindows::open().size(), 1u);
  EXPECT_EQ(bodyOf(writing), ">>3\n>>1\n");
}

TEST_F(TVWindowWrite, APageWithoutAKnownThreadOffersNoWriting) {
  ksMessageView* placeholder = window.currentView();
  ASSERT_NE(placeholder, nullptr);
  ThreadPageMenu& menu = window.prepareContextMenu(*placeholder, wxPoint(1, 1));
  EXPECT_FALSE(menu.IsEnabled(ThreadPageMenu::ID_WRITE));
  EXPECT_FALSE(menu.IsEnabled(ThreadPageMenu::ID_REPLY));
  clickTool(TVWindow::ID_WRITE_TOOL);
  EXPECT_TRUE(WritingWindows::open().empty());
  EXPECT_EQ(utf8(window.GetStatusBar()->GetStatusText()), "書き込めるスレッドがありません");
}

}  // namespace
