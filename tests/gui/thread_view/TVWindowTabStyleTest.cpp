// The two tab styles of the thread view window: rebuilding moves every page
// and view, keeps titles, order and the tabs in front, leaks no window, and
// the window goes on working in the style in force.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "support/RecordingUiRequests.h"

namespace {

using namespace ThreadViewProbe;

// Switches a filled thread view window between standard and draggable tabs and checks that nothing
// a reader sees is lost. The fixture opens three boards, and a Snapshot taken before a step is
// compared with one taken after it. Window counts taken around the same steps show whether a
// rebuild left notebooks behind. Tool and close-button clicks are sent as events to the control
// that would raise them, and events are processed before anything is checked.
enum class TabStyle { standard, draggable };

const char* const webLink = "http://example.com/news";

struct Snapshot {
  TabTitles titles;
  std::vector<ksMessageView*> views;
  std::vector<std::string> pages;
  std::vector<int> inFront;  // the board notebook's selection, then each thread notebook's

  // The body relies on titles and views being filled already by the initialiser list. Page sources
  // are copied as strings, so a snapshot keeps the old contents even when a view later loads
  // another page. With three boards inFront has four entries.
  explicit Snapshot(TVWindow& window) : titles(tabTitles(window)), views(viewsInTabOrder(window)) {
    for (ksMessageView* view : views) pages.push_back(pageSource(*view));
    inFront.push_back(boardNotebook(window)->GetSelection());
    for (size_t b = 0; b < titles.size(); ++b) {
      inFront.push_back(threadNotebook(window, b)->GetSelection());
    }
  }
};

void expectSame(const Snapshot& now, const Snapshot& before) {
  EXPECT_EQ(now.titles, before.titles);
  // Views are compared by pointer: a rebuild has to move the existing views, and equal copies
  // would fail here.
  EXPECT_EQ(now.views, before.views);
  EXPECT_EQ(now.pages, before.pages);
  EXPECT_EQ(now.inFront, before.inFront);
}

bool allNotebooksAre(TVWindow& window, TabStyle style) {
  auto isOfStyle = [style](wxBookCtrlBase* notebook) {
    // wxAuiNotebook and wxNotebook share a base class but neither derives from the other, so a
    // notebook passes for at most one style.
    return style == TabStyle::draggable ? dynamic_cast<wxAuiNotebook*>(notebook) != nullptr
                                        : dynamic_cast<wxNotebook*>(notebook) != nullptr;
  };
  wxBookCtrlBase* boards = boardNotebook(window);
  if (!isOfStyle(boards)) return false;
  for (size_t b = 0; b < boards->GetPageCount(); ++b) {
    if (!isOfStyle(threadNotebook(window, b))) return false;
  }
  return true;
}

void clickTool(TVWindow& window, long id) {
  wxToolBar* tools = window.GetToolBar();
  wxCommandEvent click(wxEVT_TOOL, id);
  click.SetEventObject(tools);
  tools->GetEventHandler()->ProcessEvent(click);
  processEvents();
}

class TVWindowTabStyle : public testing::Test {
 protected:
  void SetUp() override {
    // The first page carries a link so that readInStyle has something to click in the view at
    // board 0, thread 0.
    show("ニュース速報",
         threadPage({"A", std::string("<a href=\"") + webLink + "\">" + webLink + "</a>"}),
         "スレA");
    show("ニュース速報", threadPage({"B"}), "スレB");
    show("ゲーム", threadPage({"C"}), "スレC");
    show("料理", threadPage({"D"}), "スレD");
    // Showing boards moves the selection, so each test is given a known start with the first board
    // and its first thread in front.
    boardNotebook(window)->SetSelection(0);
    threadNotebook(window, 0)->SetSelection(0);
    processEvents();
  }

  void show(const char* board, const wxString& page, const char* title) {
    window.showThread(wxString::FromUTF8(board), page, wxString::FromUTF8(title));
    processEvents();
  }

  void use(TabStyle style) {
    if (style == TabStyle::draggable) {
      window.useDraggableTabs();
    } else {
      window.useStandardTabs();
    }
    processEvents();
  }

  // What a reader does between two switches, leaving the tabs as they were.
  void readInStyle(TabStyle style) {
    // Taken on entry and compared at the end, so every step in between has to undo what it
    // changed.
    const Snapshot before(window);
    const size_t descendants = descendantCount(window);

    const wxString newPage = threadPage({"C again"});
    show("ゲーム", newPage, "スレC");
    EXPECT_EQ(pageSource(*threadView(window, 1, 0)), pageSource(newPage));
    // Puts the original text back under the same title; otherwise the page comparison at the end
    // would fail.
    show("ゲーム", threadPage({"C"}), "スレC");

    show("一時", threadPage({"E"}), "スレE");
    // The temporary board is the fourth, index 3. It has to be in front because the close tool
    // below acts on the front board.
    EXPECT_EQ(boardNotebook(window)->GetSelection(), 3);
    // Checked while the temporary board is open, so a notebook made after the switch is covered as
    // well as the rebuilt ones.
    EXPECT_TRUE(allNotebooksAre(window, style));
    clickTool(window, TVWindow::ID_CLOSE_BOARD_TOOL);
    // Opening and closing the temporary board moved the front, so the recorded selection is
    // restored before the link is looked for.
    boardNotebook(window)->SetSelection(static_cast<size_t>(before.inFront[0]));

    // This helper runs several times in one test, and addresses from earlier runs would break the
    // comparison with a single link.
    ui.openedUrls.clear();
    ksMessageView* view = threadView(window, 0, 0);
    const wxPoint link = linkPoint(*view, webLink);
    // A fatal failure here leaves only this helper; the calling test goes on with its next step.
    ASSERT_NE(link, wxDefaultPosition);
    leftClick(*view, link);
    EXPECT_EQ(ui.openedUrls, std::vector<std::string>{webLink});

    processEvents();
    expectSame(Snapshot(window), before);
    EXPECT_EQ(descendantCount(window), descendants);
  }

  RecordingUiRequests ui;
  ShownThreadView shown;
  TVWindow& window = *shown.window;
};

TEST_F(TVWindowTabStyle, SwitchingThereAndBackTwiceKeepsEveryPageAndLeaksNoWindow) {
  const Snapshot start(window);
  const size_t descendants = descendantCount(window);
  const size_t topLevelWindows = wxTopLevelWindows.size();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (const TabStyle style : {TabStyle::draggable, TabStyle::standard}) {
      SCOPED_TRACE(style == TabStyle::draggable ? "draggable" : "standard");
      use(style);
      EXPECT_TRUE(allNotebooksAre(window, style));
      expectSame(Snapshot(window), start);
      readInStyle(style);
    }
    // Counted only after a full round, when the window is back in the standard style it is
    // compared with, since the two kinds of notebook need not have the same number of child
    // windows.
    EXPECT_EQ(descendantCount(window), descendants);
    EXPECT_EQ(wxTopLevelWindows.size(), topLevelWindows);
  }
}

// A reader may drag draggable board tabs into another order: threads then go
// to their own board, close board closes the board in front, and going back
// to standard tabs keeps each board's threads.
TEST_F(TVWindowTabStyle, ReorderedDraggableBoardsKeepTheirThreads) {
  use(TabStyle::draggable);
  auto* boards = dynamic_cast<wxAuiNotebook*>(boardNotebook(window));
  ASSERT_NE(boards, nullptr);
  // What a drag of the last board tab to the front leaves behind.
  wxWindow* moved = boards->GetPage(2);
  const wxString movedTitle = boards->GetPageText(2);
  // RemovePage detaches the page without destroying it, so the same window can be inserted again
  // at the front. DeletePage would destroy it.
  boards->RemovePage(2);
  boards->InsertPage(0, moved, movedTitle, false);
  processEvents();
  const TabTitles reordered = {
      {"料理", {"スレD"}}, {"ニュース速報", {"スレA", "スレB"}}, {"ゲーム", {"スレC"}}};
  ASSERT_EQ(tabTitles(window), reordered);

  // Positions remembered from before the move would send スレN to tab 0, which is now 料理.
  show("ニュース速報", threadPage({"N"}), "スレN");
  show("料理", threadPage({"E"}), "スレE");
  EXPECT_EQ(tabTitles(window), (TabTitles{{"料理", {"スレD", "スレE"}},
                                          {"ニュース速報", {"スレA", "スレB", "スレN"}},
                                          {"ゲーム", {"スレC"}}}));
  // Tab 0 is 料理 after the move, so closing it shifts ニュース速報 to 0 and ゲーム to 1. The next thread
  // shown for ゲーム must follow that shift.
  boards->SetSelection(0);
  clickTool(window, TVWindow::ID_CLOSE_BOARD_TOOL);
  show("ゲーム", threadPage({"F"}), "スレF");
  const TabTitles afterClose = {{"ニュース速報", {"スレA", "スレB", "スレN"}},
                                {"ゲーム", {"スレC", "スレF"}}};
  EXPECT_EQ(tabTitles(window), afterClose);
  use(TabStyle::standard);
  EXPECT_EQ(tabTitles(window), afterClose);
  EXPECT_TRUE(allNotebooksAre(window, TabStyle::standard));
}

TEST_F(TVWindowTabStyle, TabStyleToolOffersBothStyles) {
  std::vector<std::string> entries;
  window.Bind(wxEVT_MENU_OPEN, [&entries](wxMenuEvent& event) {
    event.Skip();
    // Only the first menu is recorded and answered, so a later open event neither adds entries
    // again nor sends more keys.
    if (event.GetMenu() == nullptr || !entries.empty()) return;
    for (const wxMenuItem* item : event.GetMenu()->GetMenuItems()) {
      entries.push_back(utf8(item->GetItemLabelText()));
    }
    // The second entry, chosen with the keyboard once the menu is up.
    wxTheApp->CallAfter([] {
      wxUIActionSimulator keys;
      // The first Down highlights the first entry, the second Down moves on to the draggable one.
      keys.Char(WXK_DOWN);
      keys.Char(WXK_DOWN);
      keys.Char(WXK_RETURN);
    });
  });
  window.Raise();
  processEvents();
  clickTool(window, TVWindow::ID_TAB_STYLE_TOOL);
  EXPECT_EQ(entries,
            (std::vector<std::string>{"標準のタブにする...", "ドラッグ可能なタブにする..."}));
  EXPECT_TRUE(allNotebooksAre(window, TabStyle::draggable));
}

TEST_F(TVWindowTabStyle, ChoosingTheStyleInForceChangesNothing) {
  for (const TabStyle style : {TabStyle::standard, TabStyle::draggable}) {
    use(style);
    wxBookCtrlBase* boards = boardNotebook(window);
    const size_t descendants = descendantCount(window);
    const Snapshot before(window);
    // The first call puts the style in force; this repeated call is the one under test. The same
    // notebook pointer afterwards shows that no rebuild took place.
    use(style);
    EXPECT_EQ(boardNotebook(window), boards);
    EXPECT_EQ(descendantCount(window), descendants);
    expectSame(Snapshot(window), before);
  }
}

TEST_F(TVWindowTabStyle, DraggableNotebookMadeAtConstructionStaysOutOfSight) {
  for (const TabStyle style : {TabStyle::draggable, TabStyle::standard, TabStyle::draggable}) {
    use(style);
    // Only direct children of the window are looked at, and a draggable notebook among them must
    // be hidden even while the draggable style is in force.
    for (wxWindow* child : window.GetChildren()) {
      if (dynamic_cast<wxAuiNotebook*>(child) != nullptr) {
        EXPECT_FALSE(child->IsShown());
      }
    }
  }
}

// A click on a draggable tab's close button, as the tab bar sends it.
void clickCloseButton(wxAuiNotebook& notebook, size_t page) {
  wxAuiTabCtrl* tabBar = nullptr;
  for (wxWindow* child : notebook.GetChildren()) {
    if (auto* bar = dynamic_cast<wxAuiTabCtrl*>(child)) tabBar = bar;
  }
  ASSERT_NE(tabBar, nullptr);
  // The event carries the tab bar's id and object because the notebook handles its tab bar's
  // button events. The int names the button and the selection the page.
  wxAuiNotebookEvent click(wxEVT_AUINOTEBOOK_BUTTON, tabBar->GetId());
  click.SetInt(wxAUI_BUTTON_CLOSE);
  click.SetSelection(static_cast<int>(page));
  click.SetEventObject(tabBar);
  tabBar->GetEventHandler()->ProcessEvent(click);
  processEvents();
}

TEST_F(TVWindowTabStyle, DraggableCloseButtonsCloseTheirTabs) {
  use(TabStyle::draggable);
  auto* boards = dynamic_cast<wxAuiNotebook*>(boardNotebook(window));
  ASSERT_NE(boards, nullptr);
  // 料理 is board 2 here and board 1 once ゲーム has closed; the same view must be found there.
  ksMessageView* kept = threadView(window, 2, 0);

  // Closes スレB inside the first board, then the whole second board, ゲーム.
  clickCloseButton(*dynamic_cast<wxAuiNotebook*>(threadNotebook(window, 0)), 1);
  clickCloseButton(*boards, 1);
  EXPECT_EQ(tabTitles(window), (TabTitles{{"ニュース速報", {"スレA"}}, {"料理", {"スレD"}}}));
  EXPECT_EQ(threadView(window, 1, 0), kept);
  // The first click closes ニュース速報 and 料理 moves to index 0. The second click hits the last board,
  // which has to stay.
  clickCloseButton(*boards, 0);
  clickCloseButton(*boards, 0);
  EXPECT_EQ(tabTitles(window), (TabTitles{{"料理", {"スレD"}}}));

  // The lists still match the tabs.
  show("料理", threadPage({"F"}), "スレF");
  show("ゲーム", threadPage({"G"}), "スレG");
  EXPECT_EQ(tabTitles(window), (TabTitles{{"料理", {"スレD", "スレF"}}, {"ゲーム", {"スレG"}}}));
  use(TabStyle::standard);
  EXPECT_EQ(tabTitles(window), (TabTitles{{"料理", {"スレD", "スレF"}}, {"ゲーム", {"スレG"}}}));
}

}  // namespace
