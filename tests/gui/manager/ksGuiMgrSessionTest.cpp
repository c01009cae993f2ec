// The session the program remembers: both windows, their tabs and places,
// recorded at quit into a real settings store and reopened by a new run from
// the stored copies, with the sample service gone.
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <memory>

#include "config/SettingsInEffect.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/support/EventPump.h"
#include "gui/support/MainWindowDriver.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using namespace MainWindowDriver;

const SampleService::SampleBoard& board(size_t category, size_t index) {
  return SampleService::sampleCategories()[category].boards[index];
}

// How many messages the sample service's thread has.
size_t messageCount(const std::string& boardKey, const std::string& threadKey) {
  const auto* dat = sampleSite().find("/" + boardKey + "/dat/" + threadKey + ".dat");
  return dat == nullptr ? 0
                        : static_cast<size_t>(std::count(dat->body.begin(), dat->body.end(), '\n'));
}

class ksGuiMgrSessionTest : public MainWindowTest {
 protected:
  ksGuiMgrSessionTest() {
    settings->open(storePath);
    manager->sessionSettings = settings.get();
  }
  // The windows a test leaves open close after the store has gone.
  ~ksGuiMgrSessionTest() override { manager->sessionSettings = nullptr; }

  // Quits as the reader does, and starts again as a new run: a new store
  // read from the file, a new GUI manager, the main window opened.
  void quitAndStartAgain() {
    restart();
    settings = std::make_unique<Config::SettingsInEffect>();
    settings->open(storePath);
    manager->sessionSettings = settings.get();
    open();
    pumpFor(std::chrono::milliseconds(100));
  }

  void setPreferences(bool rememberTabs, bool limit, int tabLimit) {
    Config::Preferences preferences = *settings->preferences();
    preferences.system.rememberTabs = rememberTabs;
    preferences.system.limitRememberedTabs = limit;
    preferences.system.tabLimit = tabLimit;
    ASSERT_TRUE(settings->apply(preferences));
  }

  // Opens the thread of the board tab index with key, as a click on its row does.
  void openThread(size_t tab, const std::string& key) {
    ksThreadListCtrl& threads = list(tab);
    const long row = rowOfKey(threads, key);
    ASSERT_GE(row, 0) << key;
    clickRow(threads, row);
    settle();
  }

  TVWindow& threadView() {
    EXPECT_NE(manager->threadWindow, nullptr);
    return *manager->threadWindow;
  }

  const std::string storePath = wd.file(".config.xml");
  std::unique_ptr<Config::SettingsInEffect> settings = std::make_unique<Config::SettingsInEffect>();
};

// Boards, threads, the tabs in front, where the reader was in a thread, both
// windows' places, the sash and the open categories all come back after a
// restart with the service down, and nothing is fetched.
TEST_F(ksGuiMgrSessionTest, TabsAndPlacesComeBackWithTheServiceDown) {
  storeBoardList();
  open();
  const auto& first = board(0, 0);
  const auto& second = board(0, 1);
  openBoard(first.name);
  openBoard(second.name);
  // The shortest thread that can be scrolled well past message 40: a long
  // one takes long to lay out.
  std::vector<std::string> keys = threadKeys(first.key);
  const auto shorter = [&](const std::string& a, const std::string& b) {
    return messageCount(first.key, a) < messageCount(first.key, b);
  };
  std::sort(keys.begin(), keys.end(), shorter);
  std::stable_partition(keys.begin(), keys.end(),
                        [&](const std::string& key) { return messageCount(first.key, key) >= 80; });
  const std::string scrolled = keys[0];
  ASSERT_GE(messageCount(first.key, scrolled), 80u);
  const std::string otherOfSecond = threadKeys(second.key)[0];
  openThread(0, scrolled);
  openThread(0, keys[1]);
  openThread(1, otherOfSecond);
  // The reader goes back to the first thread and reads on from message 40.
  threadLists().SetSelection(0);
  TVWindow& view = threadView();
  ThreadViewProbe::boardNotebook(view)->SetSelection(0);
  ASSERT_GE(messageCount(first.key, keys[1]), 80u);
  ThreadViewProbe::threadNotebook(view, 0)->SetSelection(1);
  settle();
  ASSERT_TRUE(ThreadViewProbe::threadView(view, 0, 1)->scrollToMessage("25"));
  ThreadViewProbe::threadNotebook(view, 0)->SetSelection(0);
  settle();
  ksMessageView* scrolledView = ThreadViewProbe::threadView(view, 0, 0);
  ASSERT_NE(scrolledView, nullptr);
  ASSERT_TRUE(scrolledView->scrollToMessage("40"));
  ASSERT_EQ(scrolledView->messageAtTop(), 40);
  // Places the reader gave the windows.
  manager->mainWindow->SetSize(wxRect(40, 30, 1000, 700));
  view.SetSize(wxRect(300, 200, 700, 520));
  pumpUntil([&] {
    return manager->mainWindow->GetRect() == wxRect(40, 30, 1000, 700) &&
           view.GetRect() == wxRect(300, 200, 700, 520);
  });
  find<wxSplitterWindow>("ID_SPLITTERWINDOW1").SetSashPosition(300);
  const wxString openCategory =
      tree().GetItemText(tree().GetItemParent(findItem(tree(), first.name)));
  const ThreadViewProbe::TabTitles threadTabs = ThreadViewProbe::tabTitles(view);
  const std::vector<std::string> boardTabs = tabTitles();
  ASSERT_EQ(boardTabs, (std::vector<std::string>{first.name, second.name}));
  ASSERT_EQ(threadTabs.size(), 2u);
  ASSERT_TRUE(ui.messages.empty());

  service.reset();
  quitAndStartAgain();

  EXPECT_EQ(tabTitles(), boardTabs);
  EXPECT_EQ(threadLists().GetSelection(), 0);
  EXPECT_GT(list(0).GetItemCount(), 0);
  EXPECT_GT(list(1).GetItemCount(), 0);
  ASSERT_NE(manager->threadWindow, nullptr);
  TVWindow& again = threadView();
  EXPECT_EQ(ThreadViewProbe::tabTitles(again), threadTabs);
  EXPECT_EQ(ThreadViewProbe::boardNotebook(again)->GetSelection(), 0);
  EXPECT_EQ(ThreadViewProbe::threadNotebook(again, 0)->GetSelection(), 0);
  ksMessageView* scrolledAgain = ThreadViewProbe::threadView(again, 0, 0);
  ASSERT_NE(scrolledAgain, nullptr);
  EXPECT_EQ(scrolledAgain->messageAtTop(), 40);
  // A thread behind goes to its message once it comes to the front.
  ThreadViewProbe::threadNotebook(again, 0)->SetSelection(1);
  settle();
  EXPECT_EQ(ThreadViewProbe::threadView(again, 0, 1)->messageAtTop(), 25);
  EXPECT_EQ(manager->mainWindow->GetRect(), wxRect(40, 30, 1000, 700));
  EXPECT_EQ(again.GetRect(), wxRect(300, 200, 700, 520));
  EXPECT_EQ(find<wxSplitterWindow>("ID_SPLITTERWINDOW1").GetSashPosition(), 300);
  const wxTreeItemId category = tree().GetItemParent(findItem(tree(), first.name));
  EXPECT_EQ(tree().GetItemText(category), openCategory);
  EXPECT_TRUE(tree().IsExpanded(category));
  // Nothing was fetched: a failed download would have said so.
  EXPECT_TRUE(ui.messages.empty());
}

// With the cap, the threads in front scrolled ago are left out first; the
// others come back in their order.
TEST_F(ksGuiMgrSessionTest, TabLimitDropsTheLeastRecentlyViewedThreads) {
  setPreferences(true, true, 2);
  storeBoardList();
  open();
  const auto& first = board(0, 0);
  openBoard(first.name);
  const std::vector<std::string> keys = threadKeys(first.key);
  for (size_t i = 0; i < 3; ++i) openThread(0, keys[i]);
  // The first thread is read again last; the second was in front scrolled ago.
  ThreadViewProbe::threadNotebook(threadView(), 0)->SetSelection(0);
  settle();
  const ThreadViewProbe::TabTitles before = ThreadViewProbe::tabTitles(threadView());
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(before[0].second.size(), 3u);

  quitAndStartAgain();

  const ThreadViewProbe::TabTitles after = ThreadViewProbe::tabTitles(threadView());
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].second, (std::vector<std::string>{before[0].second[0], before[0].second[2]}));
  EXPECT_EQ(ThreadViewProbe::threadNotebook(threadView(), 0)->GetSelection(), 0);
  EXPECT_TRUE(ui.messages.empty());
}

// With tab memory off nothing is reopened, though the places still are.
TEST_F(ksGuiMgrSessionTest, WithoutTabMemoryNothingIsReopened) {
  setPreferences(false, false, 1);
  storeBoardList();
  open();
  const auto& first = board(0, 0);
  openBoard(first.name);
  openThread(0, threadKeys(first.key)[0]);
  manager->mainWindow->SetSize(wxRect(50, 60, 1000, 720));
  pumpUntil([&] { return manager->mainWindow->GetRect() == wxRect(50, 60, 1000, 720); });

  quitAndStartAgain();

  EXPECT_EQ(threadLists().GetPageCount(), 1u);
  EXPECT_EQ(threadLists().GetPage(0)->GetName(), "ID_PANEL9");
  EXPECT_EQ(manager->threadWindow, nullptr);
  EXPECT_EQ(manager->mainWindow->GetRect(), wxRect(50, 60, 1000, 720));
}

// A remembered tab whose stored copy is gone, or whose address could not be
// read back (an empty one), is left out without a word; a place larger than
// the screen, or off it, is brought onto it.
TEST_F(ksGuiMgrSessionTest, MissingCopiesAreSkippedAndPlacesKeptOnScreen) {
  storeBoardList();
  Config::Session session;
  session.mainWindow = Config::WindowPlace{-5000, 9000, 20000, 20000, false};
  const BBS::BoardAddress gone(BBS::BoardAddress::Scheme::http, board(0, 0).host, board(0, 0).key);
  // An address the store could not read back is an empty one.
  session.boardTabs = {{"gone", gone}, {"unreadable", BBS::BoardAddress()}};
  Config::ThreadViewBoard threads;
  threads.boardName = "gone";
  threads.threads = {{"gone", BBS::ThreadAddress(gone, "1234567890"), "gone thread", 3, 0},
                     {"unreadable", BBS::ThreadAddress(), "unreadable thread", 0, 0}};
  session.threadViewBoards = {threads};
  settings->rememberSession(session);

  open();
  pumpFor(std::chrono::milliseconds(50));

  EXPECT_EQ(threadLists().GetPageCount(), 1u);
  EXPECT_EQ(threadLists().GetPage(0)->GetName(), "ID_PANEL9");
  EXPECT_EQ(manager->threadWindow, nullptr);
  const wxRect screen = wxDisplay(0u).GetClientArea();
  EXPECT_TRUE(screen.Contains(manager->mainWindow->GetRect())) << manager->mainWindow->GetRect().x;
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
