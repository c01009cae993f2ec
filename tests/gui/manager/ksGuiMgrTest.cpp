// The GUI manager with real worker threads and the real event loop, against
// the sample service on loopback.
#include "gui/manager/ksGuiMgr.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/timer.h>

#include <chrono>
#include <fstream>

#include "bbs/Mgr2ch.h"
#include "bbs/marks/Favourites.h"
#include "bbs/marks/History.h"
#include "bbs/list_maker/board_list/BoardListText.h"
#include "gui/support/EventPump.h"
#include "gui/support/SampleServiceFixture.h"
#include "gui/support/Ticker.h"
#include "sqlite/SQLiteException.h"
#include "support/RecordingUiRequests.h"
#include "support/TrustedTestAuthority.h"

namespace {

using namespace std::chrono_literals;

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }

const std::string communicationError = "通信えらー！再試行してくだはい。。。";

class ksGuiMgrTest : public SampleServiceFixture {
 protected:
  // The board list from the service, flattened: (name, address) in order.
  std::vector<std::pair<std::string, BBS::BoardAddress>> loadBoards() {
    std::vector<std::pair<std::string, BBS::BoardAddress>> flat;
    for (const auto& category : manager.GetBoardList(false)) {
      for (const auto& entry : category) flat.emplace_back(utf8(entry.name), entry.board);
    }
    return flat;
  }
  // The sample service's first board after a fresh board list.
  BBS::BoardAddress firstBoardAddress() {
    for (const auto& [name, board] : loadBoards()) {
      if (name == firstBoard().name) return board;
    }
    return BBS::BoardAddress();
  }
  // A subject.txt of the first board served instead of the site's: the given
  // (key, title) lines.
  void serveSubject(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::string text;
    for (const auto& [key, title] : lines) text += key + ".dat<>" + title + " (1)\n";
    service->replace(
        "/" + firstBoard().key + "/subject.txt",
        std::make_shared<SampleService::SampleDocument>(
            SampleService::makeSampleDocument("text/plain; charset=Shift_JIS", text, 1714521600)));
  }
  // The title the service's dat file gives a thread of the first board.
  std::string datTitle(const std::string& key) {
    const std::string dat =
        sampleSite().find("/" + firstBoard().key + "/dat/" + key + ".dat")->body;
    const std::string firstLine = dat.substr(0, dat.find('\n'));
    return firstLine.substr(firstLine.rfind("<>") + 2);  // Shift_JIS bytes
  }
  std::string shownTitle(const ksGuiMgr::ThreadPage& page) {
    return std::string(page.title.mb_str(wxCSConv("CP932")));
  }

  RecordingUiRequests ui;
  ksGuiMgr manager;
};

// Each entry names its board by address, the same in every list; a
// category's own entry names none.
TEST_F(ksGuiMgrTest, BoardListEntriesNameTheirBoardsByAddress) {
  const auto first = loadBoards();
  const auto second = loadBoards();
  ASSERT_GT(first.size(), 1u);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(first[0].second.empty());
  const BBS::BoardAddress& board = first[1].second;
  EXPECT_EQ(utf8(board.host()), firstBoard().host);
  EXPECT_EQ(utf8(board.boardKey()), firstBoard().key);
  EXPECT_FALSE(board.secure());
  EXPECT_EQ(utf8(manager.boardNames().nameOf(board)), firstBoard().name);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(ksGuiMgrBoardKey, IsTheFirstComponentOfThePath) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"/news/", "news"}, {"/news", "news"}, {"news/x", "x"}, {"", ""}, {"/a/b/c", "a"}};
  for (const auto& [path, key] : cases) {
    EXPECT_EQ(utf8(ksGuiMgr::boardKeyFromPath(path)), key) << path;
  }
}

TEST_F(ksGuiMgrTest, StoredBoardWithAPortGivesItsHostAndKey) {
  BBS::ListMaker::BoardListText text;
  text.openCategory(L"カテゴリ");
  text.addBoard(L"http://127.0.0.1:8080/news/", L"ニュース", 1);
  std::ofstream(wd.file("2ch.brd"), std::ios::binary) << text.finish();
  const auto categories = manager.GetBoardList(true);
  ASSERT_EQ(categories.size(), 1u);
  ASSERT_EQ(categories[0].size(), 2u);
  EXPECT_EQ(utf8(categories[0][1].name), "ニュース");
  const BBS::BoardAddress& board = categories[0][1].board;
  EXPECT_EQ(utf8(board.host()), "127.0.0.1");
  EXPECT_EQ(utf8(board.boardKey()), "news");
}

TEST_F(ksGuiMgrTest, BoardWhoseAddressIsHttpsIsFetchedOverHttps) {
  const TrustedTestAuthority trusted;
  manager.makeBoardManager = [&trusted](BBS::BbsMgrSettings settings) {
    settings.transfer = trusted.trustedBy(settings.transfer);
    return std::make_unique<BBS::Mgr2ch>(std::move(settings));
  };
  const std::wstring key(firstBoard().key.begin(), firstBoard().key.end());
  const std::wstring host(firstBoard().host.begin(), firstBoard().host.end());
  BBS::ListMaker::BoardListText text;
  text.openCategory(L"カテゴリ");
  text.addBoard(L"https://" + host + L"/" + key + L"/", L"暗号", 1);
  text.addBoard(L"HTTPS://" + host + L"/" + key + L"/", L"大文字", 1);
  text.addBoard(L"http://" + host + L"/" + key + L"/", L"平文", 1);
  std::ofstream(wd.file("2ch.brd"), std::ios::binary) << text.finish();
  const auto categories = manager.GetBoardList(true);
  ASSERT_EQ(categories.size(), 1u);
  ASSERT_EQ(categories[0].size(), 4u);

  EXPECT_TRUE(categories[0][1].board.secure());
  EXPECT_TRUE(categories[0][2].board.secure());
  EXPECT_FALSE(categories[0][3].board.secure());
  const auto threads = manager.GetThreadList(categories[0][1].board, false);
  EXPECT_FALSE(threads.empty());
  EXPECT_TRUE(ui.messages.empty());
  ASSERT_FALSE(threads.empty());
  EXPECT_TRUE(threads[0].thread.board().secure());
  const ksGuiMgr::ThreadPage page = manager.GetThread(threads[0].thread, threads[0].title);
  EXPECT_EQ(shownTitle(page), datTitle(threadKeys(firstBoard().key)[0]));
  const std::string dat =
      "/" + firstBoard().key + "/dat/" + threadKeys(firstBoard().key)[0] + ".dat";
  EXPECT_EQ(service->tlsRequestsFor(dat), 1u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ksGuiMgrTest, ThreadsOfAnEarlierListStillOpenTheirThreads) {
  const BBS::BoardAddress board = firstBoardAddress();
  const auto earlier = manager.GetThreadList(board, false);
  ASSERT_GE(earlier.size(), 2u);
  const auto later = manager.GetThreadList(board, false);
  ASSERT_EQ(later.size(), earlier.size());
  EXPECT_EQ(later[1].thread, earlier[1].thread);
  const std::vector<std::string> keys = threadKeys(firstBoard().key);
  EXPECT_EQ(earlier[1].thread, BBS::ThreadAddress(board, wxString::FromUTF8(keys[1])));
  const ksGuiMgr::ThreadPage page = manager.GetThread(earlier[1].thread, earlier[1].title);
  EXPECT_EQ(page.thread, earlier[1].thread);
  EXPECT_EQ(shownTitle(page), datTitle(keys[1]));
  EXPECT_TRUE(ui.messages.empty());
}

// A link names a board by a key and maybe an old server: the board list
// gives the board of the key; a thread known by its key opens without its
// title.
TEST_F(ksGuiMgrTest, TheBoardListGivesEachKeyItsBoardAndAThreadOpensByItsKey) {
  const BBS::BoardAddress listed = firstBoardAddress();
  BBS::BoardNames& names = manager.boardNames();
  EXPECT_EQ(names.listedWithKey(wxString::FromUTF8(firstBoard().key)), listed);
  EXPECT_FALSE(names.listedWithKey("no-such-board").has_value());
  // A board the list names keeps its name; another takes the one it is met with.
  names.met(listed, "other name");
  EXPECT_EQ(utf8(names.nameOf(listed)), firstBoard().name);
  const BBS::BoardAddress unlisted = listed.onHost("127.0.0.2");
  names.met(unlisted, "Unlisted");
  EXPECT_EQ(names.nameOf(unlisted), "Unlisted");

  const std::vector<std::string> keys = threadKeys(firstBoard().key);
  const BBS::ThreadAddress thread(listed, wxString::FromUTF8(keys[1]));
  // The title plays no part when the key is known.
  EXPECT_EQ(shownTitle(manager.GetThread(thread, "")), datTitle(keys[1]));
  EXPECT_TRUE(ui.messages.empty());
}

// Titles repeat within a board: each row opens its own thread, also when the
// list was reloaded in another order between listing and opening.
TEST_F(ksGuiMgrTest, RowsOfTheSameTitleOpenTheirOwnThreads) {
  const std::vector<std::string> keys = threadKeys(firstBoard().key);
  ASSERT_GE(keys.size(), 2u);
  const BBS::BoardAddress board = firstBoardAddress();
  serveSubject({{keys[0], "同じ題名"}, {keys[1], "同じ題名"}});
  const auto rows = manager.GetThreadList(board, false);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, rows[1].title);
  EXPECT_EQ(shownTitle(manager.GetThread(rows[1].thread, rows[1].title)), datTitle(keys[1]));
  EXPECT_EQ(shownTitle(manager.GetThread(rows[0].thread, rows[0].title)), datTitle(keys[0]));

  serveSubject({{keys[1], "同じ題名"}, {keys[0], "同じ題名"}});
  manager.GetThreadList(board, false);
  EXPECT_EQ(shownTitle(manager.GetThread(rows[0].thread, rows[0].title)), datTitle(keys[0]));
  EXPECT_EQ(shownTitle(manager.GetThread(rows[1].thread, rows[1].title)), datTitle(keys[1]));
  EXPECT_TRUE(ui.messages.empty());
}

// A row whose line gave no key is found by its title in the stored list; when
// the title is gone from it, nothing is requested.
TEST_F(ksGuiMgrTest, RowWithoutAKeyIsFoundByItsTitleWhileTheListNamesIt) {
  const std::vector<std::string> keys = threadKeys(firstBoard().key);
  const BBS::BoardAddress board = firstBoardAddress();
  std::string subject = keys[1] + ".dat<>鍵のないスレ (3)\n<>鍵のないスレ (3)\n";
  service->replace(
      "/" + firstBoard().key + "/subject.txt",
      std::make_shared<SampleService::SampleDocument>(
          SampleService::makeSampleDocument("text/plain; charset=Shift_JIS", subject, 1714521600)));
  const auto rows = manager.GetThreadList(board, false);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[1].thread.threadKey().empty());
  const ksGuiMgr::ThreadPage found = manager.GetThread(rows[1].thread, rows[1].title);
  EXPECT_EQ(shownTitle(found), datTitle(keys[1]));
  // The page tells which thread the title found.
  EXPECT_EQ(found.thread, BBS::ThreadAddress(board, wxString::FromUTF8(keys[1])));
  EXPECT_TRUE(ui.messages.empty());

  serveSubject({{keys[0], "別のスレ"}});
  manager.GetThreadList(board, false);
  const ksGuiMgr::ThreadPage page = manager.GetThread(rows[1].thread, rows[1].title);
  EXPECT_EQ(page.page, BBS::Mgr2ch::failurePage());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, communicationError);
}

TEST_F(ksGuiMgrTest, AThreadOfNoBoardMakesNoRequestAndYieldsTheFailurePage) {
  firstBoardAddress();
  const ksGuiMgr::ThreadPage page = manager.GetThread(BBS::ThreadAddress(), "どこにもないスレ");
  EXPECT_EQ(page.title, BBS::Mgr2ch::failureTitle());
  EXPECT_EQ(page.page, BBS::Mgr2ch::failurePage());
  EXPECT_TRUE(page.thread.empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, communicationError);
  EXPECT_FALSE(wxDir::Exists(wxString::FromUTF8(wd.file("Log"))));
}

TEST_F(ksGuiMgrTest, TimersKeepFiringWhileTheServiceIsSlow) {
  const BBS::BoardAddress board = firstBoardAddress();
  service->delay("/" + firstBoard().key + "/subject.txt", 2000ms);
  int ticks = 0;
  Ticker ticker([&] { ++ticks; });
  ticker.Start(50);
  const auto threads = manager.GetThreadList(board, false);
  ticker.Stop();
  EXPECT_FALSE(threads.empty());
  // Two seconds of 50 ms ticks; a blocked GUI thread would see none.
  EXPECT_GT(ticks, 10);
}

// A stalled fetch started later holds the earlier one's result until it
// ends; stopping the fetches ends it at once, without a box, and both
// return: the stalled one as a failed download, with what is stored.
TEST_F(ksGuiMgrTest, StoppedFetchesEndAtOnceAndTheEarlierOneReturns) {
  const BBS::BoardAddress board = firstBoardAddress();
  const auto stored = manager.GetThreadList(board, false);
  ASSERT_FALSE(stored.empty());
  service->delay("/" + firstBoard().key + "/subject.txt", std::chrono::minutes(5));
  service->delay("/bbstable.html", 500ms);
  int stops = 0;
  manager.onJobsStopped = [&] { ++stops; };

  std::vector<ksGuiMgr::ThreadEntry> stalled;
  std::chrono::steady_clock::time_point stalledReturned;
  Ticker later([&] {
    stalled = manager.GetThreadList(board, false);
    stalledReturned = std::chrono::steady_clock::now();
  });
  Ticker stop([&] { manager.stopJobs(); });
  later.StartOnce(100);
  stop.StartOnce(1500);
  const auto start = std::chrono::steady_clock::now();
  const auto boards = manager.GetBoardList(false);

  EXPECT_FALSE(boards.empty());
  EXPECT_EQ(stalled.size(), stored.size());
  // Ended at the stop, not after the service's five minutes or the 30 s timeout.
  EXPECT_LT(stalledReturned - start, 10s);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(manager.jobRunning());
  // Stopping with nothing running stops nothing later.
  manager.stopJobs();
  service->delay("/" + firstBoard().key + "/subject.txt", 0ms);
  EXPECT_EQ(manager.GetThreadList(board, false).size(), stored.size());
  EXPECT_EQ(stops, 1);
}

TEST_F(ksGuiMgrTest, JobStartedDuringAWaitEndsFirstAndBothGetTheirResults) {
  const BBS::BoardAddress board = firstBoardAddress();
  const auto threads = manager.GetThreadList(board, false);
  ASSERT_GE(threads.size(), 2u);
  const std::vector<std::string> keys = threadKeys(firstBoard().key);
  service->delay("/" + firstBoard().key + "/dat/" + keys[0] + ".dat", 1500ms);

  std::vector<std::string> finished;
  ksGuiMgr::ThreadPage inner;
  Ticker nested([&] {
    inner = manager.GetThread(threads[1].thread, threads[1].title);
    finished.push_back("inner");
  });
  nested.StartOnce(200);
  const ksGuiMgr::ThreadPage outer = manager.GetThread(threads[0].thread, threads[0].title);
  finished.push_back("outer");

  EXPECT_EQ(finished, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_EQ(shownTitle(outer), datTitle(keys[0]));
  EXPECT_EQ(shownTitle(inner), datTitle(keys[1]));
  EXPECT_EQ(outer.thread, threads[0].thread);
  EXPECT_EQ(inner.thread, threads[1].thread);
}

// A board manager whose index database fails in the middle of a request.
class FailingIndexMgr : public BBS::Mgr2ch {
 public:
  std::vector<BBS::ListMaker::ThreadInfo> getThreadList(const BBS::RequestInfo&, bool) override {
    throw SQLite::QueryException("SQLMgr::insertThreadList() : database is locked", 5);
  }
  std::pair<std::wstring, std::wstring> getThread(const BBS::RequestInfo&, bool) override {
    throw std::runtime_error("disk I/O error");
  }
};

TEST_F(ksGuiMgrTest, WorkerExceptionBecomesOneReportAndAnEmptyResult) {
  const BBS::BoardAddress board = firstBoardAddress();
  const auto threads = manager.GetThreadList(board, false);
  ASSERT_FALSE(threads.empty());
  manager.makeBoardManager = [](BBS::BbsMgrSettings) {
    return std::make_unique<FailingIndexMgr>();
  };
  EXPECT_TRUE(manager.GetThreadList(board, false).empty());
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0].cause, "SQLMgr::insertThreadList() : database is locked");
  EXPECT_EQ(ui.errors[0].className, "ksGuiMgr::GetThreadListFromBbs");
  EXPECT_EQ(ui.errors[0].operation, "Entry");

  const ksGuiMgr::ThreadPage page = manager.GetThread(threads[0].thread, threads[0].title);
  EXPECT_EQ(page.title, BBS::Mgr2ch::failureTitle());
  EXPECT_EQ(page.page, BBS::Mgr2ch::failurePage());
  ASSERT_EQ(ui.errors.size(), 2u);
  EXPECT_EQ(ui.errors[1].cause, "disk I/O error");
  EXPECT_EQ(ui.errors[1].className, "ksGuiMgr::GetThreadFromBbs");

  // The program goes on with working board managers.
  manager.makeBoardManager = [](BBS::BbsMgrSettings settings) {
    return std::make_unique<BBS::Mgr2ch>(std::move(settings));
  };
  EXPECT_FALSE(manager.GetThreadList(board, false).empty());
  EXPECT_TRUE(ui.messages.empty());
}

// What a job's board manager found for the reader is shown once the job has
// ended, and the job's result comes all the same.
TEST_F(ksGuiMgrTest, TheProblemsOfAJobAreShownWhenItHasEnded) {
  const BBS::BoardAddress board = firstBoardAddress();
  // The board's index cannot be opened: its name is taken by a folder.
  ASSERT_TRUE(
      wxFileName::Mkdir(ksGuiMgr::logFolder().indexPath(wxString::FromUTF8(firstBoard().key)),
                        wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));

  EXPECT_FALSE(manager.GetThreadList(board, false).empty());

  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.errors[0].className, "Mgr2ch");
  EXPECT_EQ(ui.errors[0].operation, "getThreadList");
  EXPECT_EQ(ui.errors[0].message,
            "ダウンロードは保存しましたが、log_idx.db に記録できませんでした。");
  EXPECT_NE(ui.errors[0].cause.find("unable to open database file"), std::string::npos)
      << ui.errors[0].cause;
  EXPECT_TRUE(ui.messages.empty());
}

// A broken file of marks, and a change that cannot be saved, are told once.
TEST_F(ksGuiMgrTest, TheProblemsOfTheMarksFilesAreShown) {
  writeFileBytes(wd.file(".history.xml"), "<history><thread host=");
  wxMkdir(wd.file(".favourites.xml"));  // the name is taken by a folder

  EXPECT_TRUE(manager.history().entries().empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(".history.xml.broken"), std::string::npos);
  EXPECT_EQ(ui.messages[0].caption, "えらー");

  const BBS::Marks::BoardMark kept{
      BBS::BoardAddress(BBS::BoardAddress::Scheme::http, "127.0.0.1", "news"), "news"};
  EXPECT_TRUE(manager.favourites().add(kept));
  EXPECT_TRUE(manager.favourites().remove(kept));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, ".favourites.xml に書き込めませんでした。");
}

TEST_F(ksGuiMgrTest, TasksAfterJobsWaitForTheOutermostJob) {
  const BBS::BoardAddress board = firstBoardAddress();
  service->delay("/" + firstBoard().key + "/subject.txt", 500ms);
  std::vector<std::string> order;
  Ticker during([&] {
    EXPECT_TRUE(manager.jobRunning());
    manager.afterJobs([&] { order.push_back("task"); });
  });
  during.StartOnce(100);
  manager.GetThreadList(board, false);
  order.push_back("job");
  EXPECT_FALSE(manager.jobRunning());
  pumpUntil([&] { return order.size() == 2; });
  EXPECT_EQ(order, (std::vector<std::string>{"job", "task"}));
}

}  // namespace
