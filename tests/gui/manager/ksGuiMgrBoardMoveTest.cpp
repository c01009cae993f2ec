// A board that lives at another address now (here: the same server over
// HTTPS): everything that named it by address follows it, and what is
// fetched for it afterwards is asked for at the new address.
#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include <memory>

#include "bbs/Mgr2ch.h"
#include "bbs/marks/Favourites.h"
#include "bbs/marks/History.h"
#include "config/SettingsInEffect.h"
#include "gui/main_window/thread_list/ksBoardPage.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/main_window/thread_list/ksThreadRowMenu.h"
#include "gui/support/MainWindowDriver.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/support/WritingWindows.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"
#include "gui/writing/WritingWindow.h"
#include "support/TrustedTestAuthority.h"

namespace {

using namespace MainWindowDriver;
using BBS::BoardAddress;
using BBS::ThreadAddress;

// Opens a board and a thread over plain HTTP, leaves the board's address in the tabs, the history,
// the favourites, a writing window and the remembered session, then moves the board with one call
// to rekeyBoard and reads each of them back. After that it refreshes the list and the thread and
// counts requests, to tell which address was asked. The fixture lends the manager a settings store
// and board managers that accept the test authority.
class ksGuiMgrBoardMoveTest : public MainWindowTest {
 protected:
  ksGuiMgrBoardMoveTest() {
    settings->open(wd.file(".config.xml"));
    manager->sessionSettings = settings.get();
    // Board managers built through this hook get transfer settings that accept the test authority;
    // without them the fetches over HTTPS at the end would fail on the certificate.
    manager->makeBoardManager = [this](BBS::BbsMgrSettings given) {
      given.transfer = trusted.trustedBy(given.transfer);
      return std::make_unique<BBS::Mgr2ch>(std::move(given));
    };
  }
  ~ksGuiMgrBoardMoveTest() override {
    WritingWindows::closeAll();
    // The manager comes from the base class and outlives settings, a member here, so its pointer
    // is cleared first.
    manager->sessionSettings = nullptr;
  }

  // Requests for path, then those over TLS: a fetch at the new address is expected to raise both
  // by one, while one over plain HTTP would leave the second as it was.
  std::pair<size_t, size_t> requests(const std::string& path) const {
    return {service->requestsFor(path), service->tlsRequestsFor(path)};
  }

  const TrustedTestAuthority trusted;
  std::unique_ptr<Config::SettingsInEffect> settings = std::make_unique<Config::SettingsInEffect>();
};

TEST_F(ksGuiMgrBoardMoveTest, TabsMarksWritingWindowsAndTheSessionFollowTheBoard) {
  storeBoardList();
  KestruneFrame& frame = open();
  const auto& shown = firstBoard();
  openBoard(shown.name);
  const BoardAddress from = page(0).board();
  ASSERT_FALSE(from.secure());
  const std::string key = threadKeys(shown.key)[0];
  const long row = rowOfKey(list(0), key);
  ASSERT_GE(row, 0);
  clickRow(list(0), row);
  settle();
  frame.prepareRowMenu(page(0), row).SendEvent(ksThreadRowMenu::ID_FAVOURITE);
  frame.prepareBoardMenu(findItem(tree(), shown.name)).SendEvent(KestruneFrame::ID_BOARD_FAVOURITE);
  ASSERT_NE(manager->threadWindow, nullptr);
  manager->threadWindow->writeToThread();
  ASSERT_EQ(WritingWindows::open().size(), 1u);
  Config::Session remembered;
  remembered.boardTabs = {{wxString::FromUTF8(shown.name), from}};
  settings->rememberSession(remembered);

  const BoardAddress to = from.withScheme(BoardAddress::Scheme::https);
  const ThreadAddress moved(to, wxString::FromUTF8(key));
  // Nothing is pumped between this call and the checks, so each holder must have the new address
  // by the time it returns.
  manager->rekeyBoard(from, to);

  EXPECT_EQ(page(0).board(), to);
  EXPECT_EQ(list(0).threadAt(row)->thread, moved);
  ksMessageView* view = manager->threadWindow->currentView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->thread, moved);
  ASSERT_EQ(manager->history().entries().size(), 1u);
  EXPECT_EQ(manager->history().entries()[0].thread, moved);
  ASSERT_EQ(manager->favourites().threads().size(), 1u);
  EXPECT_EQ(manager->favourites().threads()[0].thread, moved);
  ASSERT_EQ(manager->favourites().boards().size(), 1u);
  EXPECT_EQ(manager->favourites().boards()[0].board, to);
  EXPECT_TRUE(WritingWindows::open().front()->writesTo(moved));
  EXPECT_EQ(settings->session()->boardTabs.at(0).board, to);
  EXPECT_EQ(utf8(manager->boardNames().nameOf(to)), shown.name);

  // The tab and the thread are fetched again at the new address.
  const std::string subject = "/" + shown.key + "/subject.txt";
  const std::string dat = "/" + shown.key + "/dat/" + key + ".dat";
  // Opening the tab has already asked for this list, so the check is on the difference, not on a
  // total.
  const auto subjectBefore = requests(subject);
  frame.RefreshThreadList();
  settle();
  EXPECT_EQ(requests(subject), std::make_pair(subjectBefore.first + 1, subjectBefore.second + 1));
  EXPECT_EQ(tabTitles(), std::vector<std::string>{shown.name});
  const auto datBefore = requests(dat);
  manager->threadWindow->reloadThread();
  settle();
  EXPECT_EQ(requests(dat), std::make_pair(datBefore.first + 1, datBefore.second + 1));
  EXPECT_EQ(ThreadViewProbe::tabTitles(*manager->threadWindow).size(), 1u);
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
