// The service as it is today, played by the sample service: the board list
// from the menu's address, boards on servers under 5ch.io over HTTPS, thread
// links of every domain of the service, and boards the service moves. The
// names of the service reach loopback only through the resolve list the
// environment gives, as in the demo.
#include <gtest/gtest.h>
#include <wx/treectrl.h>

#include <memory>
#include <string>
#include <vector>

#include "bbs/coe/Translator.h"
#include "bbs/marks/Favourites.h"
#include "gui/main_window/thread_list/ksBoardPage.h"
#include "gui/main_window/thread_list/ksThreadListCtrl.h"
#include "gui/main_window/thread_list/ksThreadRowMenu.h"
#include "gui/support/MainWindowDriver.h"
#include "gui/support/ThreadViewProbe.h"
#include "gui/support/TodaysServiceOnLoopback.h"
#include "gui/thread_view/TVWindow.h"
#include "gui/thread_view/page/ksMessageView.h"

namespace {

using namespace MainWindowDriver;
using BBS::BoardAddress;
using BBS::ThreadAddress;
using SampleService::SampleBoard;

std::string boardUrl(const std::string& server, const SampleBoard& board) {
  return "https://" + server + "/" + board.key + "/";
}

class TodaysServiceTest : public MainWindowTest {
 protected:
  // The board list fetched as the update command fetches it.
  void refreshBoardList(KestruneFrame& frame) {
    frame.LoadBoardTree(false);
    settle();
  }

  std::pair<size_t, size_t> requests(const std::string& path) const {
    return {service->requestsFor(path), service->tlsRequestsFor(path)};
  }

  const SampleBoard& board = firstBoard();
  const std::string key = threadKeys(board.key).at(0);
  const std::string subjectPath = "/" + board.key + "/subject.txt";
  const std::string datPath = "/" + board.key + "/dat/" + key + ".dat";
  const TodaysServiceOnLoopback today{service->port()};
};

TEST_F(TodaysServiceTest, TheMenuGivesTheBoardsAndABoardIsReadOverHttps) {
  KestruneFrame& frame = open();
  refreshBoardList(frame);
  EXPECT_EQ(requests("/bbsmenu.html"), std::make_pair(size_t{1}, size_t{1}));
  EXPECT_EQ(service->requestsFor("/bbstable.html"), 0u);
  EXPECT_TRUE(findItem(tree(), board.name).IsOk());

  openBoard(board.name);
  ASSERT_EQ(tabTitles(), std::vector<std::string>{board.name});
  EXPECT_EQ(utf8(page(0).board().url()), boardUrl(SampleService::primaryServer, board));
  EXPECT_EQ(requests(subjectPath), std::make_pair(size_t{1}, size_t{1}));

  const long row = rowOfKey(list(0), key);
  ASSERT_GE(row, 0);
  clickRow(list(0), row);
  settle();
  EXPECT_EQ(requests(datPath), std::make_pair(size_t{1}, size_t{1}));
  ASSERT_NE(manager->threadWindow, nullptr);
  ksMessageView* view = manager->threadWindow->currentView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(utf8(view->thread.readCgiUrl()), "https://" + std::string(SampleService::primaryServer) +
                                                "/test/read.cgi/" + board.key + "/" + key + "/");
  EXPECT_NE(ThreadViewProbe::pageSource(*view).find("<a name=\"1\"></a>1 ："), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());
}

// A board moved to another server, found in the refreshed menu: the tab,
// the favourites and the thread shown follow it, its stored threads stay
// readable, and the status bar says where it went.
TEST_F(TodaysServiceTest, ABoardTheMenuNamesOnAnotherServerIsFollowed) {
  KestruneFrame& frame = open();
  refreshBoardList(frame);
  openBoard(board.name);
  const long row = rowOfKey(list(0), key);
  ASSERT_GE(row, 0);
  clickRow(list(0), row);
  settle();
  frame.prepareRowMenu(page(0), row).SendEvent(ksThreadRowMenu::ID_FAVOURITE);
  frame.prepareBoardMenu(findItem(tree(), board.name)).SendEvent(KestruneFrame::ID_BOARD_FAVOURITE);

  service->moveBoard(board.key, SampleService::movedToServer);
  refreshBoardList(frame);

  const std::string from = boardUrl(SampleService::primaryServer, board);
  const std::string to = boardUrl(SampleService::movedToServer, board);
  EXPECT_EQ(statusText(), "板が移転しました: " + from + " → " + to);
  EXPECT_EQ(utf8(page(0).board().url()), to);
  ASSERT_EQ(manager->favourites().boards().size(), 1u);
  EXPECT_EQ(utf8(manager->favourites().boards()[0].board.url()), to);
  ASSERT_EQ(manager->favourites().threads().size(), 1u);
  EXPECT_EQ(utf8(manager->favourites().threads()[0].thread.board().url()), to);
  ksMessageView* view = manager->threadWindow->currentView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(utf8(view->thread.board().url()), to);

  // The stored copy is read where it was stored, under the board's key.
  const auto datBefore = requests(datPath);
  const ThreadAddress moved(*BoardAddress::fromUrl(wxString::FromUTF8(to)), wxString::FromUTF8(key));
  ASSERT_TRUE(ksGuiMgr::hasStoredThread(moved));
  const ksGuiMgr::ThreadPage stored = manager->GetThread(moved, wxString(), true);
  EXPECT_EQ(requests(datPath), datBefore);
  EXPECT_NE(utf8(stored.page).find("<a name=\"1\"></a>1 ："), std::string::npos);
  EXPECT_TRUE(ui.messages.empty());
}

// A thread list answered with a move to another server of the service is
// fetched from there, and the board follows as it does a move in the menu.
TEST_F(TodaysServiceTest, AThreadListMovedByTheServiceIsFetchedFromItsNewServer) {
  KestruneFrame& frame = open();
  refreshBoardList(frame);
  openBoard(board.name);
  service->moveBoard(board.key, SampleService::movedToServer);
  const auto before = requests(subjectPath);

  frame.RefreshThreadList();
  settle();

  const std::string to = boardUrl(SampleService::movedToServer, board);
  // Asked at the old server, answered with the move, asked at the new one.
  EXPECT_EQ(requests(subjectPath), std::make_pair(before.first + 2, before.second + 2));
  ASSERT_EQ(tabTitles(), std::vector<std::string>{board.name});
  EXPECT_EQ(utf8(page(0).board().url()), to);
  EXPECT_GT(list(0).GetItemCount(), 0);
  EXPECT_EQ(statusText(),
            "板が移転しました: " + boardUrl(SampleService::primaryServer, board) + " → " + to);

  // The menu that names the board there tells nothing new.
  refreshBoardList(frame);
  EXPECT_EQ(utf8(page(0).board().url()), to);
  frame.RefreshThreadList();
  settle();
  EXPECT_EQ(requests(subjectPath), std::make_pair(before.first + 3, before.second + 3));
  EXPECT_TRUE(ui.messages.empty());
}

// Links to threads on every domain of the service open in the view; a link
// through the service's jump page opens where it jumps.
class TodaysServiceLinks : public SampleServiceFixture {
 protected:
  const TodaysServiceOnLoopback today{service->port()};
  RecordingUiRequests ui;
  ThreadViewProbe::ShownThreadView shown;
  TVWindow& window = *shown.window;
};

TEST_F(TodaysServiceLinks, ThreadLinksOfEveryDomainOpenInTheViewAndJumpLinksWhereTheyJump) {
  using ThreadViewProbe::leftClick;
  using ThreadViewProbe::linkPoint;
  using ThreadViewProbe::pageSource;
  using ThreadViewProbe::processEvents;
  using ThreadViewProbe::threadPage;
  shown.manager.GetBoardList(false);
  const SampleBoard& board = firstBoard();
  const std::vector<std::string> keys = threadKeys(board.key);
  ASSERT_GE(keys.size(), 3u);
  const std::string server = SampleService::primaryServer;
  const std::string shortServer = server.substr(0, server.find('.'));
  struct Case {
    std::string href;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"https://" + server + "/test/read.cgi/" + board.key + "/" + keys[0] + "/", keys[0]},
      {"https://" + shortServer + ".5ch.net/test/read.cgi/" + board.key + "/" + keys[1] + "/l50",
       keys[1]},
      {"https://itest.5ch.io/" + shortServer + "/test/read.cgi/" + board.key + "/" + keys[2] + "/",
       keys[2]},
  };
  const std::string jumpTarget = "https://example.com/page";
  // Each address made a link as the translator makes the links of a message.
  std::vector<std::string> lines;
  const auto linked = [](const std::string& text) {
    wxString out;
    BBS::Coe::Translator::linkUrls(wxString::FromUTF8(text), out);
    return utf8(out);
  };
  for (const Case& c : cases) lines.push_back(linked(c.href));
  lines.push_back(linked("https://jump.5ch.io/?" + jumpTarget));
  window.showThread("elsewhere", threadPage(lines), "linking");
  // The links' board tab brought to the front, as a click on it does.
  const auto showLinks = [&] {
    ThreadViewProbe::boardNotebook(window)->SetSelection(0);
    processEvents();
    return window.currentView();
  };

  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].href);
    ksMessageView* links = showLinks();
    ASSERT_NE(links, nullptr);
    const wxPoint point = linkPoint(*links, wxString::FromUTF8(cases[i].href));
    ASSERT_NE(point, wxDefaultPosition);
    leftClick(*links, point);
    processEvents();
    processEvents();
    const std::string dat = "/" + board.key + "/dat/" + cases[i].key + ".dat";
    EXPECT_GE(service->tlsRequestsFor(dat), 1u);
    ksMessageView* opened = nullptr;
    for (ksMessageView* view : ThreadViewProbe::viewsInTabOrder(window)) {
      if (utf8(view->thread.threadKey()) == cases[i].key) opened = view;
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(utf8(opened->thread.board().boardKey()), board.key);
    EXPECT_EQ(utf8(opened->thread.board().host()), server);
    EXPECT_NE(pageSource(*opened).find("<a name=\"1\"></a>1 ："), std::string::npos);
  }
  EXPECT_TRUE(ui.openedUrls.empty());

  ksMessageView* links = showLinks();
  ASSERT_NE(links, nullptr);
  const wxPoint jump = linkPoint(*links, wxString::FromUTF8(jumpTarget));
  ASSERT_NE(jump, wxDefaultPosition) << "the jump link shows its target";
  leftClick(*links, jump);
  processEvents();
  EXPECT_EQ(ui.openedUrls, std::vector<std::string>{jumpTarget});
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
