// Showing threads in the thread view window and closing boards, in each tab
// style: which tabs are made, reused, brought to the front or closed, and
// what each view then holds.
#include <gtest/gtest.h>
#include <wx/aui/auibook.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/support/ThreadViewProbe.h"

namespace {

using namespace ThreadViewProbe;

// Shows threads and closes boards in a thread view window, then compares tab titles, view pointers
// and page sources with what is expected. Each test runs once per tab style, and SetUp switches
// the window to that style before the body starts. The show and close helpers end by processing
// events, so the checks after them read a settled window. Boards and threads are addressed by tab
// index, so an index can mean another board once one has been closed.
enum class TabStyle { standard, draggable };

class TVWindowShowThread : public testing::TestWithParam<TabStyle> {
 protected:
  void SetUp() override {
    if (GetParam() == TabStyle::draggable) window.useDraggableTabs();
    // The notebook's real class is checked here because a switch that did nothing would let the
    // draggable run pass on standard tabs. A fatal failure in SetUp keeps the test body from
    // running.
    ASSERT_EQ(dynamic_cast<wxAuiNotebook*>(boardNotebook(window)) != nullptr,
              GetParam() == TabStyle::draggable);
  }

  void show(const char* board, const wxString& page, const char* title) {
    window.showThread(wxString::FromUTF8(board), page, wxString::FromUTF8(title));
    processEvents();
  }

  void closeBoardTool() {
    wxToolBar* tools = window.GetToolBar();
    // The click is a hand-made tool event given to the toolbar's own handler, so no pointer
    // position is involved. As a command event it also travels up to the toolbar's parents if
    // nothing on the way consumes it.
    wxCommandEvent click(wxEVT_TOOL, TVWindow::ID_CLOSE_BOARD_TOOL);
    click.SetEventObject(tools);
    tools->GetEventHandler()->ProcessEvent(click);
    processEvents();
  }

  std::string shownIn(size_t board, size_t thread) {
    ksMessageView* view = threadView(window, board, thread);
    // A missing view gives a text that matches no expected page source, so the comparison fails
    // with a readable message and no null pointer is followed.
    return view != nullptr ? pageSource(*view) : "(no view)";
  }

  int boardInFront() { return boardNotebook(window)->GetSelection(); }
  int threadInFront(size_t board) { return threadNotebook(window, board)->GetSelection(); }

  ShownThreadView shown;
  // Members are initialised in the order they are declared, so this reference has to stand after
  // shown.
  TVWindow& window = *shown.window;
  const wxString pageA = threadPage({"A"}), pageB = threadPage({"B"}),
                 pageC = threadPage({"C"}), pageD = threadPage({"D"});
};

TEST_P(TVWindowShowThread, FirstThreadRetitlesThePlaceholdersAndAddsNoTab) {
  // Taken before the first thread is shown, so the later comparison proves that the same view
  // object was filled, not replaced by a new one.
  ksMessageView* placeholderView = threadView(window, 0, 0);
  show("ニュース速報", pageA, "スレA");
  EXPECT_EQ(tabTitles(window), (TabTitles{{"ニュース速報", {"スレA"}}}));
  EXPECT_EQ(threadView(window, 0, 0), placeholderView);
  EXPECT_EQ(shownIn(0, 0), pageSource(pageA));
}

TEST_P(TVWindowShowThread, SameTitleInOneBoardReusesItsTab) {
  show("ニュース速報", pageA, "スレA");
  show("ニュース速報", pageB, "スレB");
  ksMessageView* first = threadView(window, 0, 0);
  // The first title comes back with a third page: tab 0 takes page C in the same view and returns
  // to the front from behind tab 1, while tab 1 keeps page B.
  show("ニュース速報", pageC, "スレA");
  EXPECT_EQ(tabTitles(window), (TabTitles{{"ニュース速報", {"スレA", "スレB"}}}));
  EXPECT_EQ(threadView(window, 0, 0), first);
  EXPECT_EQ(threadInFront(0), 0);
  EXPECT_EQ(shownIn(0, 0), pageSource(pageC));
  EXPECT_EQ(shownIn(0, 1), pageSource(pageB));
}

TEST_P(TVWindowShowThread, SameTitleInAnotherBoardGetsItsOwnTab) {
  show("ニュース速報", pageA, "雑談スレ");
  show("ゲーム", pageB, "雑談スレ");
  EXPECT_EQ(tabTitles(window),
            (TabTitles{{"ニュース速報", {"雑談スレ"}}, {"ゲーム", {"雑談スレ"}}}));
  EXPECT_EQ(shownIn(0, 0), pageSource(pageA));
  EXPECT_EQ(shownIn(1, 0), pageSource(pageB));
}

// A thread the program knows is found by its address: threads of one title
// keep their own tabs, a thread keeps its tab whatever it is called, and a
// board is its address, not the name its tab shows.
TEST_P(TVWindowShowThread, KnownThreadsAreFoundByTheirAddressesNotByTitles) {
  using BBS::BoardAddress;
  using BBS::ThreadAddress;
  const BoardAddress news(BoardAddress::Scheme::http, "a.example.net", "news");
  // Host and board name are the same as in news; only the scheme differs, which is enough to make
  // it another board below.
  const BoardAddress newsOverHttps = news.withScheme(BoardAddress::Scheme::https);
  const auto showKnown = [&](const BoardAddress& board, const char* key, const wxString& page,
                             const char* title) {
    window.showThread(wxString::FromUTF8("ニュース速報"), page, wxString::FromUTF8(title),
                      ThreadAddress(board, key));
    processEvents();
  };
  showKnown(news, "1", pageA, "雑談スレ");
  // Key 2 under the title that key 1 already uses has to give a second tab.
  showKnown(news, "2", pageB, "雑談スレ");
  EXPECT_EQ(tabTitles(window), (TabTitles{{"ニュース速報", {"雑談スレ", "雑談スレ"}}}));
  // Key 1 returns under a new title. Tab 0 takes page C, yet its tab goes on showing the title it
  // was made with.
  showKnown(news, "1", pageC, "雑談スレ Part2");
  EXPECT_EQ(tabTitles(window), (TabTitles{{"ニュース速報", {"雑談スレ", "雑談スレ"}}}));
  EXPECT_EQ(threadInFront(0), 0);
  EXPECT_EQ(shownIn(0, 0), pageSource(pageC));
  EXPECT_EQ(shownIn(0, 1), pageSource(pageB));
  EXPECT_EQ(threadView(window, 0, 0)->thread, ThreadAddress(news, "1"));

  // Same tab name and same key, but the https address: a second board tab appears at index 1, and
  // thread 0 of board 0 still holds page C.
  showKnown(newsOverHttps, "1", pageD, "雑談スレ");
  EXPECT_EQ(tabTitles(window), (TabTitles{{"ニュース速報", {"雑談スレ", "雑談スレ"}},
                                          {"ニュース速報", {"雑談スレ"}}}));
  EXPECT_EQ(shownIn(1, 0), pageSource(pageD));
  EXPECT_EQ(shownIn(0, 0), pageSource(pageC));

  // A board whose thread tabs were all closed is still its board's tab.
  window.closeThreadTab();
  // The https board was in front, so its only thread was the one closed. Key 3 has to land in that
  // emptied board; a lookup that forgot its address would make a third board tab.
  showKnown(newsOverHttps, "3", pageA, "別スレ");
  EXPECT_EQ(tabTitles(window),
            (TabTitles{{"ニュース速報", {"雑談スレ", "雑談スレ"}}, {"ニュース速報", {"別スレ"}}}));
}

TEST_P(TVWindowShowThread, NewBoardComesToTheFrontAnOpenBoardStaysBehind) {
  show("ニュース速報", pageA, "スレA");
  show("ゲーム", pageB, "スレB");
  EXPECT_EQ(boardInFront(), 1);

  // A new thread and a shown one of the board behind: that board's own
  // thread notebook changes, the front board stays.
  show("ニュース速報", pageC, "スレC");
  EXPECT_EQ(boardInFront(), 1);
  // スレC is the board's second thread, so it is selected at index 1 inside a board that is itself
  // behind.
  EXPECT_EQ(threadInFront(0), 1);
  show("ニュース速報", pageD, "スレA");
  EXPECT_EQ(boardInFront(), 1);
  EXPECT_EQ(threadInFront(0), 0);
  EXPECT_EQ(shownIn(0, 0), pageSource(pageD));

  show("料理", pageA, "スレE");
  EXPECT_EQ(boardInFront(), 2);
  EXPECT_EQ(tabTitles(window), (TabTitles{{"ニュース速報", {"スレA", "スレC"}},
                                          {"ゲーム", {"スレB"}},
                                          {"料理", {"スレE"}}}));
}

TEST_P(TVWindowShowThread, LastBoardTabIsNeverClosed) {
  // The placeholder board is the only tab at this point, so the click must change nothing.
  closeBoardTool();
  EXPECT_EQ(tabTitles(window), (TabTitles{{"なんにもないよ", {"なんにもないよ"}}}));
  show("ニュース速報", pageA, "スレA");
  show("ニュース速報", pageB, "スレB");
  closeBoardTool();
  EXPECT_EQ(tabTitles(window), (TabTitles{{"ニュース速報", {"スレA", "スレB"}}}));
  EXPECT_EQ(shownIn(0, 1), pageSource(pageB));
}

TEST_P(TVWindowShowThread, ClosingABoardLeavesTheOthersTheirTabsAndViews) {
  show("ニュース速報", pageA, "スレA");
  show("ニュース速報", pageB, "スレB");
  show("ゲーム", pageC, "スレC");
  show("料理", pageD, "スレD");
  // The pointers are collected while 料理 is still board 2. After board 1 closes, the same three
  // views must follow in the same order, with 料理 now at index 1.
  ksMessageView* kept[] = {threadView(window, 0, 0), threadView(window, 0, 1),
                        threadView(window, 2, 0)};

  // The tool closes the board in front, so ゲーム is selected first.
  boardNotebook(window)->SetSelection(1);
  closeBoardTool();
  EXPECT_EQ(tabTitles(window),
            (TabTitles{{"ニュース速報", {"スレA", "スレB"}}, {"料理", {"スレD"}}}));
  EXPECT_EQ(viewsInTabOrder(window), std::vector<ksMessageView*>(std::begin(kept), std::end(kept)));
  EXPECT_EQ(shownIn(0, 0), pageSource(pageA));
  EXPECT_EQ(shownIn(0, 1), pageSource(pageB));
  EXPECT_EQ(shownIn(1, 0), pageSource(pageD));

  // The boards after the closed one are still found in their own notebooks.
  show("料理", pageA, "スレE");
  // ゲーム was closed, so its old title must not be found any more: it comes back as a new tab at the
  // end, after 料理.
  show("ゲーム", pageB, "スレC");
  EXPECT_EQ(tabTitles(window), (TabTitles{{"ニュース速報", {"スレA", "スレB"}},
                                          {"料理", {"スレD", "スレE"}},
                                          {"ゲーム", {"スレC"}}}));

  // The board that took over the placeholders closes like any other.
  boardNotebook(window)->SetSelection(0);
  closeBoardTool();
  EXPECT_EQ(tabTitles(window), (TabTitles{{"料理", {"スレD", "スレE"}}, {"ゲーム", {"スレC"}}}));
  // With board 0 gone, 料理 is index 0 and its second thread holds page A, while ゲーム is index 1 with
  // page B.
  EXPECT_EQ(shownIn(0, 1), pageSource(pageA));
  EXPECT_EQ(shownIn(1, 0), pageSource(pageB));
}

INSTANTIATE_TEST_SUITE_P(Styles, TVWindowShowThread,
                         testing::Values(TabStyle::standard, TabStyle::draggable),
                         [](const testing::TestParamInfo<TabStyle>& test) {
                           // These strings become part of the test names, where only letters,
                           // digits and underscores are allowed and each must be unique.
                           return test.param == TabStyle::standard ? "StandardTabs"
                                                                   : "DraggableTabs";
                         });

}  // namespace
