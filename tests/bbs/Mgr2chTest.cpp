/*
 * Runs the board manager against HTTP servers on loopback and checks three things after a job:
 * what it returned, what it left on disk and what it told the reader. The manager finds its server
 * through an environment variable holding the port, so a server has to run before its port is
 * published. Jobs use fresh managers, so what one knows of an earlier download comes from the
 * stored files and the board's index in the temporary working directory. A failed download falls
 * back on that stored copy, which is why many tests first download, then change or stop the
 * service and ask again. Later sections cover HTTPS, stopping, posting and boards that have moved.
 */
#include "bbs/Mgr2ch.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "bbs/LogFolder.h"
#include "bbs/RequestInfo.h"
#include "bbs/address/BoardListAddress.h"
#include "sqlite/SQLMgr.h"
#include "sqlite/SQLiteConnection.h"
#include "sqlite/SQLiteCursor.h"
#include "sqlite/SQLiteException.h"
#include "sqlite/SQLiteStatement.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingUiRequests.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/SqlRows.h"
#include "support/TempDir.h"
#include "support/TrustedTestAuthority.h"
#include "support/TunnelProxy.h"
#include "tools/sample_service/SampleBoards.h"
#include "tools/sample_service/SampleCertificates.h"
#include "tools/sample_service/SampleHttpServer.h"
#include "tools/sample_service/SampleSite.h"

namespace {

using BBS::Mgr2ch;
using BBS::RequestInfo;
using Rows = std::vector<std::vector<std::string>>;

// Compared with the whole text of a notice, so a change of wording in the program has to be made
// here too.
const std::string communicationError = "通信えらー！再試行してくだはい。。。";

std::string utf8(const wxString& s) { return std::string(s.utf8_str().data()); }
std::string utf8(const std::wstring& s) { return utf8(wxString(s)); }

// Every row of a table of a board's log index, or nothing when it has none.
Rows indexRows(const wxString& boardKey, const char* table) {
  Rows rows;
  const wxString path = BBS::LogFolder().indexPath(boardKey);
  // Opening a path makes a database where there is none, as makeReadOnlyIndex relies on. The check
  // keeps a look at the index from creating the file whose absence other tests assert.
  if (!wxFileExists(path)) return rows;
  SQLite::SQLiteConnection db;
  db.open(path.utf8_str());
  // Selecting from a table that does not exist is an SQL error. Asking sqlite_master first turns a
  // missing table into no rows, so callers can't tell a missing file, a missing table and an empty
  // table apart.
  if (queryRows(db, std::string("SELECT name FROM sqlite_master WHERE name='") + table + "';")
          .empty()) {
    return rows;
  }
  return queryRows(db, std::string("SELECT * FROM ") + table + ";");
}

// Converts with the encoding of file names, for paths handed to the standard library; utf8 above
// is for text that is compared.
std::string wxToStd(const wxString& s) { return std::string(s.fn_str()); }

// A board manager whose problems go to the user-interface requests when it
// goes, as the GUI manager shows them after each job.
class Job : public Mgr2ch {
 public:
  using Mgr2ch::Mgr2ch;
  // The derived destructor runs before the base is torn down, so problems() can still be read.
  // With a temporary such as Job().getThreadList(...) this happens at the end of the full
  // expression, so the problems are out before the next statement runs.
  ~Job() override { uiRequests().show(problems()); }
};

// The sample service on loopback, in a fresh working directory.
class Mgr2chTest : public testing::Test {
 protected:
  // The site is built once for the whole suite and serves as the reference the stored files are
  // compared with. The service in front of it is made anew for each test, so documents replaced or
  // delayed in one test are gone in the next.
  static void SetUpTestSuite() { site = std::make_unique<SampleService::SampleSite>(); }
  static void TearDownTestSuite() { site.reset(); }

  // With tls, the service serves HTTPS under that certificate as well.
  void startService(const SampleService::TlsIdentity* tls = nullptr) {
    // The old variable goes first, or it would put its own old value back.
    port.reset();
    // A test may call this again to switch to TLS after SetUp has started a plain service. The old
    // server is gone before the new one is made, and the new port is then read back from it and
    // published.
    service.reset();
    service = std::make_unique<SampleService::SampleHttpServer>(
        *site, std::vector<std::string>{"127.0.0.1", "127.0.0.2"}, 0, false, tls);
    port = std::make_unique<ScopedEnvironmentVariable>("KESTRUNE_HTTP_PORT",
                                                       std::to_string(service->port()));
  }
  void stopService() {
    service.reset();
    refusing = std::make_unique<RefusingPort>();
    port = std::make_unique<ScopedEnvironmentVariable>("KESTRUNE_HTTP_PORT",
                                                       std::to_string(refusing->port()));
  }

  void SetUp() override { startService(); }

  static const SampleService::SampleBoard& board() {
    return SampleService::sampleCategories()[0].boards[0];
  }
  // The thread key stays empty, as a request for a list has none; threadRequest fills it in.
  static RequestInfo boardRequest() {
    return {wxString::FromUTF8(board().host), wxString::FromUTF8(board().key), ""};
  }
  // The key of the sample board's first thread.
  static std::string firstThreadKey() {
    // Cuts the key out of the first path below the board's dat folder. For a board key news the
    // prefix "/news/dat/" has 10 characters, so "/news/dat/1234567890.dat" with its 24 gives 24 -
    // 10 - 4 = 10 characters from position 10, the 4 being ".dat". A board without dats gives an
    // empty key.
    const std::string prefix = "/" + board().key + "/dat/";
    for (const auto& [path, document] : site->documents()) {
      if (path.rfind(prefix, 0) == 0)
        return path.substr(prefix.size(), path.size() - prefix.size() - 4);
    }
    return {};
  }
  static RequestInfo threadRequest() {
    RequestInfo request = boardRequest();
    request.threadKey = wxString::FromUTF8(firstThreadKey());
    return request;
  }

  static std::unique_ptr<SampleService::SampleSite> site;
  // Members go in reverse order: the port variable is put back first, then the servers end, and
  // the working directory is left and removed last, when nothing of the fixture writes there any
  // more.
  WorkingDirectory wd;
  RecordingUiRequests ui;
  ScopedEnvironmentVariable menuHost{"KESTRUNE_MENU_HOST", SampleService::primaryHost};
  std::unique_ptr<SampleService::SampleHttpServer> service;
  std::unique_ptr<RefusingPort> refusing;
  std::unique_ptr<ScopedEnvironmentVariable> port;
};

std::unique_ptr<SampleService::SampleSite> Mgr2chTest::site;

TEST_F(Mgr2chTest, BoardListIsDownloadedMadeIntoTheFileAndReturned) {
  const auto list = Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, false);
  const auto& categories = SampleService::sampleCategories();
  ASSERT_EQ(list.size(), categories.size());
  // The first entry of a category is the category itself; its boards start at index 1. So
  // boards[0] of the sample is list[0][1].
  EXPECT_EQ(utf8(list[0][0].name), categories[0].name);
  EXPECT_EQ(utf8(list[0][1].name), categories[0].boards[0].name);
  EXPECT_EQ(utf8(list[0][1].url),
            "http://" + categories[0].boards[0].host + "/" + categories[0].boards[0].key + "/");
  EXPECT_TRUE(fileExists(wd.file("BoardList.htm")));
  EXPECT_TRUE(fileExists(wd.file("2ch.brd")));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, ThreadListIsDownloadedStoredAndRecordedUnderTheBoardsName) {
  // The request below carries a host and a key but no board name. The board list is stored first
  // so that there is a name to be recorded with the download.
  Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, false);
  const auto threads = Mgr2ch().getThreadList(boardRequest(), false);
  ASSERT_FALSE(threads.empty());

  const std::string subject = wxToStd(BBS::LogFolder().subjectPath(boardRequest().boardKey));
  EXPECT_EQ(readFileBytes(subject), site->find("/" + board().key + "/subject.txt")->body);
  const Rows rows = indexRows(boardRequest().boardKey, "ThreadListTable");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], board().name);
  EXPECT_EQ(rows[0][1], board().host);
  EXPECT_EQ(rows[0][2], board().key);
  EXPECT_FALSE(rows[0][3].empty());
  EXPECT_FALSE(rows[0][4].empty());
  // The last column holds the size in bytes of the stored subject.txt, not the number of threads.
  EXPECT_EQ(rows[0][5], std::to_string(std::filesystem::file_size(subject)));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, ThreadIsDownloadedStoredTranslatedAndRecorded) {
  const RequestInfo request = threadRequest();
  const auto [title, page] = Mgr2ch().getThread(request, false);

  EXPECT_FALSE(title.empty());
  EXPECT_EQ(utf8(page).rfind("<html> \n<head> \n", 0), 0u);
  const std::string dat = wxToStd(BBS::LogFolder().datPath(request.boardKey, request.threadKey));
  EXPECT_EQ(readFileBytes(dat),
            site->find("/" + board().key + "/dat/" + firstThreadKey() + ".dat")->body);

  // The second download adds a row instead of replacing the first. The two must be equal in all
  // columns, so nothing that changes from one download to the next, such as the time it ran, may
  // be put in this table.
  Mgr2ch().getThread(request, false);
  const Rows rows = indexRows(request.boardKey, "ThreadTable");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], firstThreadKey());
  EXPECT_EQ(rows[0][1], utf8(title));
  EXPECT_EQ(rows[0][2], firstThreadKey());
  // This is the length of the translated page in wide characters. In the thread list's table the
  // same column holds the size of the stored file in bytes.
  EXPECT_EQ(rows[0][5], std::to_string(page.size()));
  EXPECT_EQ(rows[1], rows[0]);
  EXPECT_TRUE(ui.messages.empty());
}

// With N messages stored, a reload that brings N + 2 must report 2 new ones, the first of them
// numbered N + 1. The count of the earlier read has to come from disk, because the reload is done
// by another manager.
TEST_F(Mgr2chTest, AReloadCountsAndMarksTheMessagesThatArrived) {
  const RequestInfo request = threadRequest();
  Mgr2ch first;
  first.getThread(request, false);
  const BBS::ThreadDetails firstRead = first.lastThreadDetails();
  EXPECT_GT(firstRead.messageCount, 0u);
  // A first read has nothing new.
  EXPECT_EQ(firstRead.newMessages, 0u);
  EXPECT_EQ(firstRead.firstNewMessage, 0u);

  const std::string path = "/" + board().key + "/dat/" + firstThreadKey() + ".dat";
  service->replace(path, std::make_shared<const SampleService::SampleDocument>(
                             SampleService::withMessagesAppended(*site->find(path),
                                                                 {"新着その一", "新着その二"},
                                                                 1714600000)));
  Mgr2ch second;
  const auto [title, page] = second.getThread(request, false);
  const BBS::ThreadDetails reload = second.lastThreadDetails();
  EXPECT_EQ(reload.messageCount, firstRead.messageCount + 2);
  EXPECT_EQ(reload.newMessages, 2u);
  EXPECT_EQ(reload.firstNewMessage, firstRead.messageCount + 1);
  EXPECT_FALSE(reload.storedCopy);
  const std::string shown = utf8(page);
  const std::size_t marker = shown.find("ここから新着");
  ASSERT_NE(marker, std::string::npos);
  // The next message after the marker is the first new one.
  const std::size_t next = shown.find("<a name=\"", marker);
  // Takes the anchor tag from its start up to and including the closing bracket and compares it
  // whole, so message 12 can't pass for message 1.
  EXPECT_EQ(shown.substr(next, shown.find('>', next) + 1 - next),
            "<a name=\"" + std::to_string(firstRead.messageCount + 1) + "\">");
  EXPECT_LT(marker, shown.find("新着その一"));

  // Read again without change: nothing new.
  Mgr2ch third;
  third.getThread(request, false);
  EXPECT_EQ(third.lastThreadDetails().newMessages, 0u);
  // A read of the stored copy has nothing to compare with, so the marker must not come back even
  // though the messages below it arrived only two reads ago.
  EXPECT_EQ(utf8(third.getThread(request, true).second).find("ここから新着"), std::string::npos);
}

// The service's dat of the first thread without its last three messages.
SampleService::SampleDocument withoutLastThree(const SampleService::SampleDocument& dat) {
  std::vector<std::size_t> lineEnds;
  for (std::size_t at = dat.body.find('\n'); at != std::string::npos;
       at = dat.body.find('\n', at + 1)) {
    lineEnds.push_back(at);
  }
  SampleService::SampleDocument cut = dat;
  const std::size_t keptEnd = lineEnds.at(lineEnds.size() - 4) + 1;
  const std::size_t lastKeptStart = lineEnds.at(lineEnds.size() - 5) + 1;
  cut.body = dat.body.substr(0, lastKeptStart);
  // Appending the last kept line again dates, tags and compresses it anew.
  return SampleService::withLineAppended(
      cut, dat.body.substr(lastKeptStart, keptEnd - lastKeptStart), 1714700000);
}

TEST_F(Mgr2chTest, AShorterCopyFromTheServiceIsTold) {
  const RequestInfo request = threadRequest();
  Mgr2ch first;
  first.getThread(request, false);
  const std::size_t stored = first.lastThreadDetails().messageCount;
  // withoutLastThree needs at least five lines; this stops the test with a clear message before it
  // would throw there.
  ASSERT_GT(stored, 5u);
  const std::string path = "/" + board().key + "/dat/" + firstThreadKey() + ".dat";
  service->replace(path, std::make_shared<const SampleService::SampleDocument>(
                             withoutLastThree(*site->find(path))));
  Mgr2ch second;
  second.getThread(request, false);
  const BBS::ThreadDetails shorter = second.lastThreadDetails();
  EXPECT_EQ(shorter.messageCount, stored - 3);
  // Carries the count of the copy that was stored before, not the difference: with 10 stored and 7
  // received it is 10. Zero means that the new copy was not shorter.
  EXPECT_EQ(shorter.shorterThanStored, stored);
  EXPECT_EQ(shorter.newMessages, 0u);
  // A copy as long as the stored one says nothing of the kind.
  Mgr2ch third;
  // The shorter copy has replaced the longer one by now, so this read compares two copies of the
  // same length. Had the old one been kept, the notice would come up again here.
  third.getThread(request, false);
  EXPECT_EQ(third.lastThreadDetails().shorterThanStored, 0u);
}

TEST_F(Mgr2chTest, TheFiltersItIsGivenHideMessages) {
  const RequestInfo request = threadRequest();
  const std::wstring shown = Mgr2ch().getThread(request, false).second;
  const std::size_t firstName = shown.find(L"<font color=\"#006600\">");
  ASSERT_NE(firstName, std::wstring::npos);
  BBS::BbsMgrSettings withFilter;
  withFilter.filters.words = {wxString::FromUTF8("テンプレ")};
  // Reads the stored copy, so the filter is applied while the page is made and not when the dat is
  // stored. The unfiltered read at the end gives the first page again, which shows that filtering
  // left the file as it was.
  const std::wstring filtered = Mgr2ch(withFilter).getThread(request, true).second;

  // The first message of every sample thread names the template.
  EXPECT_NE(filtered.find(L"<a name=\"1\"></a>1 ：あぼーん<br><br>"), std::wstring::npos);
  EXPECT_EQ(Mgr2ch().getThread(request, true).second, shown);
}

// The log tree below a folder of its own, absolute or relative to the
// working directory: downloads are stored, read and recorded there.
TEST_F(Mgr2chTest, TheLogFolderItIsGivenHoldsTheLogTree) {
  const TempDir elsewhere;
  std::filesystem::create_directory(wd.file("logs"));
  // The absolute root ends in a slash and the relative one does not, so both spellings and both
  // kinds of path go through the whole chain of download, store, record and read.
  const std::string roots[] = {elsewhere.path() + "/", "logs"};
  for (const std::string& root : roots) {
    BBS::BbsMgrSettings given;
    given.logFolder = BBS::LogFolder(wxString::FromUTF8(root));
    const RequestInfo request = threadRequest();

    const auto threads = Mgr2ch(given).getThreadList(boardRequest(), false);
    const auto [title, page] = Mgr2ch(given).getThread(request, false);

    EXPECT_FALSE(threads.empty()) << root;
    EXPECT_NE(title, Mgr2ch::failureTitle()) << root;
    // For the checks both roots are turned into an absolute path ending in a slash: "logs" becomes
    // the folder logs of the working directory, followed by "/".
    const std::string below = root.back() == '/' ? root : wd.file(root) + "/";
    EXPECT_EQ(readFileBytes(below + "Log/2ch.net/" + board().key + "/subject.txt"),
              site->find("/" + board().key + "/subject.txt")->body)
        << root;
    EXPECT_EQ(readFileBytes(wxToStd(given.logFolder.datPath(request.boardKey, request.threadKey))),
              site->find("/" + board().key + "/dat/" + firstThreadKey() + ".dat")->body)
        << root;
    EXPECT_TRUE(fileExists(wxToStd(given.logFolder.indexPath(request.boardKey)))) << root;
    EXPECT_EQ(Mgr2ch(given).getThread(request, true).second, page) << root;
  }
  // The working directory is also where the log tree goes by default. A single path built without
  // the given folder would leave a Log here.
  EXPECT_FALSE(fileExists(wd.file("Log")));
  EXPECT_TRUE(ui.messages.empty());
}

// The listed thread of key, or null.
const BBS::ListMaker::ThreadInfo* listed(const std::vector<BBS::ListMaker::ThreadInfo>& threads,
                                         const std::string& key) {
  // The pointer leads into the vector passed in and dies with it. Callers therefore copy the state
  // out before they assign a new list to the same variable, or use it within the expression that
  // made the list.
  for (const auto& thread : threads) {
    if (utf8(thread.key) == key) return &thread;
  }
  return nullptr;
}

// Follows one thread through its states: not read, read in full, grown by two messages in the
// service's list, and read again. The count of new messages is the list's count less the stored
// one, so with N stored and N + 2 listed it is 2, and 0 once the thread is read again.
TEST_F(Mgr2chTest, TheThreadStateFollowsReadingAndTheListsCounts) {
  const RequestInfo request = threadRequest();
  const std::string key = firstThreadKey();
  const std::string datPath = "/" + board().key + "/dat/" + key + ".dat";
  const std::string subjectPath = "/" + board().key + "/subject.txt";

  auto threads = Job().getThreadList(boardRequest(), false);
  ASSERT_NE(listed(threads, key), nullptr);
  for (const auto& thread : threads)
    EXPECT_FALSE(thread.state.read) << testing::PrintToString(thread.title);

  // Taken before the job, so that a time recorded during it can't be smaller. The times are whole
  // seconds and may well be equal, hence the comparison with GE.
  const std::time_t beforeRead = std::time(nullptr);
  Job reader;
  reader.getThread(request, false);
  const std::size_t messages = reader.lastThreadDetails().messageCount;
  threads = Job().getThreadList(boardRequest(), false);
  const BBS::ThreadState read = listed(threads, key)->state;
  EXPECT_TRUE(read.read);
  EXPECT_EQ(read.storedMessages, static_cast<std::int64_t>(messages));
  EXPECT_GE(read.lastFetched, beforeRead);
  EXPECT_GE(read.lastRead, beforeRead);
  EXPECT_EQ(read.listCount, static_cast<std::int64_t>(messages));
  EXPECT_EQ(read.newMessages(), 0);
  EXPECT_EQ(read.newSince, 0);
  // The last message's date as the service wrote it, without its ID.
  const std::string lastPost = utf8(read.lastPost);
  // Only the shape is checked, as the date of the last sample message is not known here. In UTF-8
  // the pattern has 27 bytes: 10 for the day, 5 for the weekday in brackets, 1 for the space and
  // 11 for the time. Any of the weekday characters takes three bytes, so the length holds for
  // every date.
  EXPECT_EQ(lastPost.size(), std::string("2024/05/01(水) 12:00:00.00").size()) << lastPost;
  EXPECT_EQ(lastPost.find("ID:"), std::string::npos);
  for (const auto& thread : threads) {
    if (utf8(thread.key) != key) {
      EXPECT_FALSE(thread.state.read);
    }
  }

  // The service adds two messages; its list shows them first.
  service->replace(datPath, std::make_shared<const SampleService::SampleDocument>(
                                SampleService::withMessagesAppended(
                                    *site->find(datPath), {"新着その一", "新着その二"}, 1714600000)));
  // The list and the dat are separate documents, so the new count has to be put into subject.txt
  // as well. The thread state learns of new messages from this count, before the thread itself is
  // fetched.
  service->replace(subjectPath, std::make_shared<const SampleService::SampleDocument>(
                                    SampleService::withThreadCount(*site->find(subjectPath), key,
                                                                   messages + 2, 1714600000)));
  const std::time_t beforeList = std::time(nullptr);
  threads = Job().getThreadList(boardRequest(), false);
  const BBS::ThreadState grown = listed(threads, key)->state;
  EXPECT_EQ(grown.listCount, static_cast<std::int64_t>(messages + 2));
  EXPECT_EQ(grown.newMessages(), 2);
  EXPECT_GE(grown.newSince, beforeList);
  // Seen again, the new messages keep the time the list first showed them.
  threads = Job().getThreadList(boardRequest(), false);
  // newSince is the time the new messages were first seen in a list. Setting it at each listing
  // would make them look new for ever, so a second list with the same count must leave it alone.
  EXPECT_EQ(listed(threads, key)->state.newSince, grown.newSince);
  // A stored list read without a download shows the same.
  EXPECT_EQ(listed(Job().getThreadList(boardRequest(), true), key)->state.newMessages(), 2);

  Job again;
  again.getThread(request, false);
  threads = Job().getThreadList(boardRequest(), false);
  const BBS::ThreadState caughtUp = listed(threads, key)->state;
  EXPECT_EQ(caughtUp.storedMessages, static_cast<std::int64_t>(messages + 2));
  EXPECT_EQ(caughtUp.newMessages(), 0);
  EXPECT_EQ(caughtUp.newSince, 0);
  EXPECT_EQ(utf8(caughtUp.lastPost), "2024/05/01(水) 12:00:00.00");
  // The download index keeps its own rows as before.
  EXPECT_EQ(indexRows(board().key, "ThreadTable").size(), 2u);
  // Five lists were downloaded in this test, and the sixth, read from the stored file, added no
  // row. The two rows of the thread table are likewise the two downloads of the thread.
  EXPECT_EQ(indexRows(board().key, "ThreadListTable").size(), 5u);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(Mgr2chTest, AThreadReadFromItsStoredCopyCountsAsRead) {
  const RequestInfo request = threadRequest();
  Mgr2ch().getThread(request, false);
  SQLite::SQLiteConnection db;
  db.open(BBS::LogFolder().indexPath(board().key).utf8_str());
  // Puts in a time long past, which no read of today can produce. Without it the second read could
  // fall into the same second as the first, and an update that did not happen would go unnoticed.
  queryRows(db, "UPDATE ThreadStateTable SET lastRead = 5;");
  Mgr2ch().getThread(request, true);
  const Rows states = queryRows(db, "SELECT lastRead FROM ThreadStateTable;");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_NE(states[0][0], "5");
}

// The index cannot be opened (its name is taken by a folder): each job
// reports it once, and the lists and threads are shown all the same.
TEST_F(Mgr2chTest, AnUnwritableThreadStateIsReportedOncePerJob) {
  // A thread job uses the index twice, for the row of the download and for the thread state. The
  // problem still has to appear once, or the reader would see one cause reported several times.
  const RequestInfo request = threadRequest();
  std::filesystem::create_directories(wxToStd(BBS::LogFolder().indexPath(board().key)));
  // A plain manager is used here instead of Job, whose destructor would pass the problems on to
  // the requests that the end of the test expects to be empty.
  Mgr2ch threadJob;
  const auto [title, page] = threadJob.getThread(request, false);
  EXPECT_FALSE(title.empty());
  EXPECT_EQ(threadJob.problems().size(), 1u);
  Mgr2ch listJob;
  EXPECT_FALSE(listJob.getThreadList(boardRequest(), false).empty());
  EXPECT_EQ(listJob.problems().size(), 1u);
  // Nothing waits on the reader while the job runs.
  EXPECT_TRUE(ui.errors.empty());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, LocalOnlyReadsTheStoredFilesWithoutNetworkOrRecords) {
  Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, false);
  const auto threads = Mgr2ch().getThreadList(boardRequest(), false);
  const auto thread = Mgr2ch().getThread(threadRequest(), false);
  // The rows are read before the local reads and compared as a whole afterwards, so a changed row
  // would show up as well as an added one.
  const Rows listRows = indexRows(board().key, "ThreadListTable");
  const Rows threadRows = indexRows(board().key, "ThreadTable");
  stopService();

  EXPECT_EQ(Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, true).size(),
            SampleService::sampleCategories().size());
  EXPECT_EQ(Mgr2ch().getThreadList(boardRequest(), true).size(), threads.size());
  EXPECT_EQ(Mgr2ch().getThread(threadRequest(), true), thread);
  EXPECT_EQ(indexRows(board().key, "ThreadListTable"), listRows);
  EXPECT_EQ(indexRows(board().key, "ThreadTable"), threadRows);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, ThreadNeverDownloadedLocalOnlyIsAnEmptyPage) {
  // Nothing was tried over the network, so this is no failure: the title is empty, no notice is
  // shown, and the page is the bare frame that a thread without messages gives. The failure page
  // is for downloads that were tried.
  const auto [title, page] = Mgr2ch().getThread(threadRequest(), true);
  EXPECT_TRUE(title.empty());
  EXPECT_EQ(utf8(page),
            "<html> \n<head> \n<meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=Shift_JIS\"> \n<title></body> \n</html> \n");
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, FailedDownloadsFallBackToTheStoredCopy) {
  Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, false);
  const auto threads = Mgr2ch().getThreadList(boardRequest(), false);
  const std::string brd = readFileBytes(wd.file("2ch.brd"));
  stopService();

  EXPECT_EQ(Mgr2ch().getThreadList(boardRequest(), false).size(), threads.size());
  EXPECT_EQ(Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, false).size(),
            SampleService::sampleCategories().size());
  EXPECT_EQ(readFileBytes(wd.file("2ch.brd")), brd);
  // One notice for each of the two failed calls.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, communicationError);
  EXPECT_EQ(ui.messages[0].caption, "えらー");
  // The single row is that of the download before the service stopped. A fallback to the stored
  // list records nothing.
  EXPECT_EQ(indexRows(board().key, "ThreadListTable").size(), 1u);
}

TEST_F(Mgr2chTest, FailedBoardListWithNothingStoredIsEmpty) {
  stopService();
  EXPECT_TRUE(Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, false).empty());
  EXPECT_EQ(ui.messages.size(), 1u);
}

// A document the sample service serves in place of the site's.
std::shared_ptr<const SampleService::SampleDocument> servedInstead(const std::string& utf8) {
  return std::make_shared<const SampleService::SampleDocument>(
      SampleService::makeSampleDocument("text/plain", utf8, 1714564800));
}

TEST_F(Mgr2chTest, BoardListPageWithoutBoardsKeepsTheStoredListAsAFailedDownload) {
  const auto stored = Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, false);
  const std::string brd = readFileBytes(wd.file("2ch.brd"));
  // Both pages arrive with success as far as HTTP goes, one with text but no board in it and one
  // with no bytes. Stored as they are, either would wipe out the reader's board list.
  const char* const pages[] = {"<html><body>ただいまメンテナンス中です</body></html>\n", ""};
  for (const char* page : pages) {
    service->replace("/bbstable.html", servedInstead(page));
    // Cleared for each page, so that the count below is that of this page alone.
    ui.messages.clear();

    EXPECT_EQ(Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, false).size(),
              stored.size())
        << page;
    EXPECT_EQ(readFileBytes(wd.file("2ch.brd")), brd) << page;
    ASSERT_EQ(ui.messages.size(), 1u) << page;
    EXPECT_EQ(ui.messages[0].text, communicationError);
    EXPECT_EQ(ui.messages[0].caption, "えらー");
  }
}

TEST_F(Mgr2chTest, BoardListPageWithoutBoardsAndNothingStoredIsAnEmptyList) {
  service->replace("/bbstable.html", servedInstead("<html>maintenance</html>\n"));

  EXPECT_TRUE(Mgr2ch().getBoardList({SampleService::primaryHost, "", ""}, false).empty());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, communicationError);
}

TEST_F(Mgr2chTest, EmptyThreadListOrDatReplacesNoStoredCopy) {
  const auto threads = Mgr2ch().getThreadList(boardRequest(), false);
  const auto thread = Mgr2ch().getThread(threadRequest(), false);
  const std::string subject = readFileBytes(wxToStd(BBS::LogFolder().subjectPath(board().key)));
  const RequestInfo request = threadRequest();
  const std::string dat =
      readFileBytes(wxToStd(BBS::LogFolder().datPath(request.boardKey, request.threadKey)));
  // The service still answers both requests normally, but with empty bodies. An empty answer is
  // treated as a failed download, so the stored files must stay byte for byte as they were.
  service->replace("/" + board().key + "/subject.txt", servedInstead(""));
  service->replace("/" + board().key + "/dat/" + firstThreadKey() + ".dat", servedInstead(""));

  EXPECT_EQ(Mgr2ch().getThreadList(boardRequest(), false).size(), threads.size());
  // The stored copy is shown instead.
  EXPECT_EQ(Mgr2ch().getThread(request, false), thread);
  EXPECT_EQ(readFileBytes(wxToStd(BBS::LogFolder().subjectPath(board().key))), subject);
  EXPECT_EQ(readFileBytes(wxToStd(BBS::LogFolder().datPath(request.boardKey, request.threadKey))),
            dat);
  // One notice for the list and one for the thread. The local read after this line tries no
  // download and so would add none.
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[1].text, communicationError);
  EXPECT_EQ(Mgr2ch().getThread(request, true), thread);
}

// Answers every request with one canned response.
class CannedReplyTest : public testing::TestWithParam<std::string> {
 protected:
  WorkingDirectory wd;
  RecordingUiRequests ui;
};

TEST_P(CannedReplyTest, ThreadListNotOkReturnsTheStoredList) {
  writeFileBytes(wd.file("Log/2ch.net/news/subject.txt"), "1234567890.dat<>stored (5)\n");
  LoopbackHttpServer server([](const std::string&) {
    // The Location header goes with all the statuses. For 302 it makes a real redirect, to an
    // address that is not the board's, and that has to end as a failure like the others.
    return httpReply(GetParam(), "Location: http://127.0.0.1/x\r\n", "replacement body");
  });
  ScopedEnvironmentVariable port("KESTRUNE_HTTP_PORT", std::to_string(server.port()));

  const auto threads = Mgr2ch().getThreadList({"127.0.0.1", "news", ""}, false);
  ASSERT_EQ(threads.size(), 1u);
  // The count in brackets is cut off but the space before it stays, hence the blank at the end of
  // the title.
  EXPECT_EQ(utf8(threads[0].title), "stored ");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, communicationError);
  // A list that was not downloaded leaves no trace in the index, not even an empty file. For
  // threads this is different: reading the stored copy records a thread state.
  EXPECT_FALSE(fileExists(wd.file("Log/2ch.net/news/log_idx.db")));
}

TEST_P(CannedReplyTest, ThreadNotOkShowsTheStoredCopyAndKeepsIt) {
  const std::string stored = "name<>mail<>date<>stored body<>title\n";
  writeFileBytes(wd.file("Log/2ch.net/news/1234/1234567890.dat"), stored);
  LoopbackHttpServer server([](const std::string&) {
    return httpReply(GetParam(), "Location: http://127.0.0.1/x\r\n", "replacement body");
  });
  ScopedEnvironmentVariable port("KESTRUNE_HTTP_PORT", std::to_string(server.port()));

  Mgr2ch manager;
  const auto [title, page] = manager.getThread({"127.0.0.1", "news", "1234567890"}, false);
  EXPECT_EQ(utf8(title), "title");
  // The page shown after the failure is the one a local read gives, so the reader gets the whole
  // stored thread and not a mixture with the server's error body.
  EXPECT_EQ(page, Mgr2ch().getThread({"127.0.0.1", "news", "1234567890"}, true).second);
  const BBS::ThreadDetails details = manager.lastThreadDetails();
  EXPECT_TRUE(details.storedCopy);
  EXPECT_EQ(details.messageCount, 1u);
  EXPECT_EQ(details.newMessages, 0u);
  // The age of the stored copy is taken from the modification time of its file, so rewriting an
  // unchanged dat would make an old copy look fresh.
  EXPECT_EQ(details.storedAt,
            wxFileName(wd.file("Log/2ch.net/news/1234/1234567890.dat")).GetModificationTime()
                .GetTicks());
  EXPECT_EQ(readFileBytes(wd.file("Log/2ch.net/news/1234/1234567890.dat")), stored);
  // No download is recorded; the stored copy was read all the same.
  EXPECT_TRUE(indexRows("news", "ThreadTable").empty());
  const Rows states = indexRows("news", "ThreadStateTable");
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0][0], "1234567890");
  EXPECT_EQ(states[0][1], "1");
  // The copy was downloaded when it was written, not now.
  EXPECT_EQ(states[0][2], std::to_string(details.storedAt));
  // The reader is still told that the download failed.
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_P(CannedReplyTest, ThreadNotOkWithNothingStoredGivesTheFailurePage) {
  LoopbackHttpServer server([](const std::string&) {
    return httpReply(GetParam(), "Location: http://127.0.0.1/x\r\n", "replacement body");
  });
  ScopedEnvironmentVariable port("KESTRUNE_HTTP_PORT", std::to_string(server.port()));

  Mgr2ch manager;
  const auto [title, page] = manager.getThread({"127.0.0.1", "news", "1234567890"}, false);
  EXPECT_EQ(utf8(title), "ダウソできませんですた。。。");
  const std::wstring expected =
      L"<html>" + std::wstring(27, L' ') + L"<body>" + std::wstring(27, L' ') +
      L"\u30C0\u30A6\u30BD\u3067\u304D\u307E\u305B\u3093\u3067\u3059\u305F\u3002\u3002\u3002<br> "
      L"\u0028\u00B4\u30FB\u03C9\u30FB\u0060\u0029\uFF7D\uFF8F\uFF7F" +
      std::wstring(19, L' ') + L"</body>" + std::wstring(26, L' ') + L"</html>";
  EXPECT_EQ(page, expected);
  // Guards the runs of blanks, which are hard to count by eye: 6 + 27 + 6 + 27 for the opening
  // tags and their blanks, 14 + 5 + 10 for the text, the break and the face, 19 + 7 + 26 + 7 for
  // the rest make 154.
  EXPECT_EQ(page.size(), 154u);
  EXPECT_FALSE(manager.lastThreadDetails().storedCopy);
  EXPECT_FALSE(fileExists(wd.file("Log/2ch.net/news/1234/1234567890.dat")));
  // With nothing stored there was nothing to read, so no thread state is recorded either and the
  // index is not created.
  EXPECT_FALSE(fileExists(wd.file("Log/2ch.net/news/log_idx.db")));
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_P(CannedReplyTest, BoardListNotOkReturnsTheStoredListUnchanged) {
  const std::string stored =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BoardList>\n    <category name=\"cat\">\n"
      "        <board Url=\"http://127.0.0.1/news/\" Name=\"news\" Id=\"0\"/>\n"
      "    </category></BoardList>";
  writeFileBytes(wd.file("2ch.brd"), stored);
  LoopbackHttpServer server([](const std::string&) {
    return httpReply(GetParam(), "Location: http://127.0.0.1/x\r\n", "replacement body");
  });
  ScopedEnvironmentVariable port("KESTRUNE_HTTP_PORT", std::to_string(server.port()));

  const auto list = Mgr2ch().getBoardList({"127.0.0.1", "", ""}, false);
  ASSERT_EQ(list.size(), 1u);
  // Two entries for one board, as the first stands for the category.
  ASSERT_EQ(list[0].size(), 2u);
  EXPECT_EQ(utf8(list[0][1].name), "news");
  EXPECT_EQ(readFileBytes(wd.file("2ch.brd")), stored);
  EXPECT_FALSE(fileExists(wd.file("BoardList.htm")));
  EXPECT_EQ(ui.messages.size(), 1u);
}

// Four ways of not getting a document, each run through all four tests above, which makes 16 runs.
// Not Modified belongs here too: it brings no document, so the stored copy is shown with the same
// notice as after an error.
INSTANTIATE_TEST_SUITE_P(Statuses, CannedReplyTest,
                         testing::Values("404 Not Found", "304 Not Modified", "302 Found",
                                         "500 Internal Server Error"));

TEST(Mgr2chKeys, ShortThreadKeyIsStoredUnderTheWholeKey) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  LoopbackHttpServer server([](const std::string&) {
    return httpReply("200 OK", "", "name<>mail<>date<>body<>short\n");
  });
  ScopedEnvironmentVariable port("KESTRUNE_HTTP_PORT", std::to_string(server.port()));

  const auto [title, page] = Mgr2ch().getThread({"127.0.0.1", "news", "123"}, false);
  EXPECT_EQ(utf8(title), "short");
  // The folder name takes the first four characters of a key. With 123 there are just three, so
  // folder and file both carry the whole key.
  EXPECT_TRUE(fileExists(wd.file("Log/2ch.net/news/123/123.dat")));
  EXPECT_EQ(indexRows("news", "ThreadTable").size(), 1u);
}

TEST(Mgr2chKeys, UnsafeKeysTakeTheFailurePathWithoutAnyRequest) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  // Answers any request with success, so a key that slipped through would be seen both in the
  // recorded requests and as a Log folder on disk.
  LoopbackHttpServer server([](const std::string&) { return httpReply("200 OK", "", "x"); });
  ScopedEnvironmentVariable port("KESTRUNE_HTTP_PORT", std::to_string(server.port()));
  writeFileBytes(wd.file("outside/subject.txt"), "1.dat<>outside (1)\n");

  EXPECT_TRUE(Mgr2ch().getThreadList({"127.0.0.1", "../../../outside", ""}, false).empty());
  const auto thread = Mgr2ch().getThread({"127.0.0.1", "news/../..", "1234567890"}, false);
  EXPECT_EQ(utf8(thread.first), "ダウソできませんですた。。。");
  const auto dotted = Mgr2ch().getThread({"127.0.0.1", "news", "../1"}, false);
  EXPECT_EQ(utf8(dotted.first), "ダウソできませんですた。。。");
  EXPECT_TRUE(server.requests().empty());
  // One notice for each of the three refused calls. To the reader a refused key looks like a
  // failed download.
  EXPECT_EQ(ui.messages.size(), 3u);
  EXPECT_FALSE(fileExists(wd.file("Log")));
}

}  // namespace

namespace {

// A log index that cannot take a row, and what SQLite says about it.
struct BrokenIndex {
  const char* what;
  std::function<void(const std::string& path)> make;
  // Searched for within the cause of the reported problem, so the text SQLite gives has to reach
  // the report and not be replaced by a general one.
  const char* sqliteSays;
};

// A valid index with both tables, marked as written by a later version of
// the file format, which SQLite opens read-only.
void makeReadOnlyIndex(const std::string& path) {
  {
    // The inner block closes the connection before the file is read back as bytes. Patching it
    // while the database is still open could miss pages not yet written.
    SQLite::SQLMgr index;
    index.getConnection().open(path.c_str());
    index.createThreadListTable();
    index.createThreadTable();
  }
  std::string bytes = readFileBytes(path);
  // The read version in the byte after it is left alone, so the file still opens and can be
  // queried; the failure comes with the first write.
  bytes[18] = 3;  // the file format's write version
  writeFileBytes(path, bytes);
}

// The three fail at different moments: a folder can't be opened at all, a corrupt file opens but
// fails when it is first used, and the read-only one fails on writing. A job has to survive a
// failure at each of these points.
const BrokenIndex brokenIndexes[] = {
    {"a folder in its place",
     [](const std::string& path) { std::filesystem::create_directories(path); },
     "unable to open database file"},
    {"corrupt", [](const std::string& path) { writeFileBytes(path, std::string(4096, 'x')); },
     "file is not a database"},
    {"read-only", makeReadOnlyIndex, "attempt to write a readonly database"},
};

class Mgr2chIndexTest : public testing::Test {
 protected:
  // The stored title differs from the one the server gives, so a result of "new " proves that the
  // download was returned and not the fallback. Writing the file also makes the board's folder,
  // which must exist before a test can put an index into it.
  Mgr2chIndexTest() { writeFileBytes(wd.file("Log/2ch.net/news/subject.txt"), "1.dat<>old (1)\n"); }

  // Each download of the board returns what it brought, and each job
  // reports the index's failure once.
  void expectDownloadsDespite(const BrokenIndex& broken) {
    Problems problems;
    // The second round shows that a failure doesn't spoil later jobs and that a new job reports it
    // again. Two rounds of two jobs give the four problems expected below.
    for (int download = 0; download < 2; ++download) {
      Mgr2ch listJob;
      const auto threads = listJob.getThreadList({"127.0.0.1", "news", ""}, false);
      ASSERT_EQ(threads.size(), 1u) << broken.what;
      EXPECT_EQ(utf8(threads[0].title), "new ") << broken.what;
      Mgr2ch threadJob;
      const auto [title, page] = threadJob.getThread({"127.0.0.1", "news", "1234567890"}, false);
      EXPECT_EQ(utf8(title), "title") << broken.what;
      EXPECT_NE(utf8(page).find("body"), std::string::npos) << broken.what;
      for (const Mgr2ch* job : {&listJob, &threadJob}) {
        problems.insert(problems.end(), job->problems().begin(), job->problems().end());
      }
    }
    ASSERT_EQ(problems.size(), 4u) << broken.what;
    for (size_t i = 0; i < problems.size(); ++i) {
      const Problem& e = problems[i];
      EXPECT_EQ(e.kind, Problem::Kind::errorReport);
      EXPECT_NE(utf8(e.cause).find(broken.sqliteSays), std::string::npos)
          << broken.what << ": " << utf8(e.cause);
      EXPECT_EQ(e.className, "Mgr2ch");
      // The problems were gathered list job first, thread job second in each round, so even
      // positions belong to lists and odd ones to threads.
      EXPECT_EQ(e.operation, i % 2 == 0 ? "getThreadList" : "getThread");
      EXPECT_FALSE(e.text.empty());
      EXPECT_FALSE(e.line.empty());
    }
    EXPECT_EQ(readFileBytes(wd.file("Log/2ch.net/news/1234/1234567890.dat")),
              "name<>mail<>date<>body<>title\n");
    EXPECT_TRUE(ui.messages.empty()) << broken.what;
    EXPECT_TRUE(ui.errors.empty()) << broken.what;
  }

  WorkingDirectory wd;
  RecordingUiRequests ui;
  // The order of these members matters: the server has to be running before the next member asks
  // for its port, and the path of the index needs the working directory above.
  LoopbackHttpServer server{[](const std::string& request) {
    return request.find("/subject.txt") != std::string::npos
               ? httpReply("200 OK", "", "1.dat<>new (2)\n")
               : httpReply("200 OK", "", "name<>mail<>date<>body<>title\n");
  }};
  ScopedEnvironmentVariable port{"KESTRUNE_HTTP_PORT", std::to_string(server.port())};
  const std::string indexPath = wd.file("Log/2ch.net/news/log_idx.db");
};

TEST_F(Mgr2chIndexTest, AnIndexThatTakesNoRowIsReportedOncePerJobAndTheDownloadReturned) {
  for (const BrokenIndex& broken : brokenIndexes) {
    // Removes whatever the case before left, be it a file or a folder, so that the next one can be
    // made under the same name.
    std::filesystem::remove_all(indexPath);
    broken.make(indexPath);
    expectDownloadsDespite(broken);
  }
}

TEST_F(Mgr2chIndexTest, AnIndexLockedPastTheBusyTimeoutIsReportedAndTheListReturned) {
  SQLite::SQLiteConnection holder;
  holder.open(indexPath.c_str());
  // The exclusive transaction stays open until holder goes at the end of the test, so other
  // connections find the index locked for the whole job.
  holder.createStatement("BEGIN EXCLUSIVE;")->executeUpdate();
  BBS::BbsMgrSettings impatient;
  impatient.indexBusyTimeout = std::chrono::milliseconds(100);

  Mgr2ch manager(impatient);
  const auto started = std::chrono::steady_clock::now();
  const auto threads = manager.getThreadList({"127.0.0.1", "news", ""}, false);
  const auto took = std::chrono::steady_clock::now() - started;

  ASSERT_EQ(threads.size(), 1u);
  EXPECT_EQ(utf8(threads[0].title), "new ");
  // The list job would use the index for its row and for the thread states. One problem shows that
  // the lock is told once and not for each use.
  ASSERT_EQ(manager.problems().size(), 1u);
  const Problem& report = manager.problems()[0];
  EXPECT_NE(utf8(report.cause).find("database is locked"), std::string::npos) << utf8(report.cause);
  EXPECT_EQ(report.operation, "getThreadList");
  // The busy timeout given, not the default of several seconds, was waited.
  EXPECT_LT(took, SQLite::SQLiteConnection::defaultBusyTimeout);
}

// --- HTTPS -------------------------------------------------------------------

RequestInfo secure(RequestInfo request) {
  request.secure = true;
  return request;
}

// A manager that trusts the test's authority.
BBS::BbsMgrSettings trusting(const TrustedTestAuthority& trusted) {
  BBS::BbsMgrSettings settings;
  // The same loopback certificate is refused under default settings, as the last of the untrusted
  // cases below shows. A test has to ask for this trust explicitly.
  settings.transfer = trusted.trustedBy();
  return settings;
}

TEST_F(Mgr2chTest, ThreadOfAnHttpsBoardIsReadOverHttpsFromTheSampleService) {
  const TrustedTestAuthority trusted;
  startService(&testCertificates().loopback);
  const RequestInfo request = secure(threadRequest());

  const auto threads = Mgr2ch(trusting(trusted)).getThreadList(secure(boardRequest()), false);
  const auto [title, page] = Mgr2ch(trusting(trusted)).getThread(request, false);

  EXPECT_FALSE(threads.empty());
  EXPECT_FALSE(title.empty());
  EXPECT_NE(title, Mgr2ch::failureTitle());
  const std::string dat = wxToStd(BBS::LogFolder().datPath(request.boardKey, request.threadKey));
  EXPECT_EQ(readFileBytes(dat),
            site->find("/" + board().key + "/dat/" + firstThreadKey() + ".dat")->body);
  const std::string datPath = "/" + board().key + "/dat/" + firstThreadKey() + ".dat";
  // One request in all and one over TLS: the dat was not also asked for in the clear, before or
  // after.
  EXPECT_EQ(service->requestsFor(datPath), 1u);
  EXPECT_EQ(service->tlsRequestsFor(datPath), 1u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, ThreadOfAnHttpBoardIsReadOverPlainHttp) {
  const TrustedTestAuthority trusted;
  startService(&testCertificates().loopback);

  Mgr2ch().getThread(threadRequest(), false);

  const std::string datPath = "/" + board().key + "/dat/" + firstThreadKey() + ".dat";
  // The service offers TLS here as well, so it is the request that decides. One request and none
  // over TLS means that a board listed with http was not moved to HTTPS by itself.
  EXPECT_EQ(service->requestsFor(datPath), 1u);
  EXPECT_EQ(service->tlsRequestsFor(datPath), 0u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, ThreadOfAnHttpsBoardGoesThroughTheTunnelOfTheProxy) {
  const TrustedTestAuthority trusted;
  startService(&testCertificates().loopback);
  const TunnelProxy proxy;
  // Declared after the proxy, so the variable is put back before the proxy ends and nothing is
  // sent to a port that has closed.
  ScopedEnvironmentVariable httpsProxy{"https_proxy",
                                       "http://127.0.0.1:" + std::to_string(proxy.port())};
  const RequestInfo request = secure(threadRequest());

  const auto [title, page] = Mgr2ch(trusting(trusted)).getThread(request, false);

  EXPECT_NE(title, Mgr2ch::failureTitle());
  const std::string dat = wxToStd(BBS::LogFolder().datPath(request.boardKey, request.threadKey));
  EXPECT_TRUE(readFileBytes(dat) ==
              site->find("/" + board().key + "/dat/" + firstThreadKey() + ".dat")->body);
  const std::vector<std::string> requests = proxy.requests();
  ASSERT_EQ(requests.size(), 1u);
  // The port published for the tests is used for HTTPS too, so the tunnel is asked for with that
  // port and not with 443.
  const std::string target = board().host + ":" + std::to_string(service->port());
  EXPECT_EQ(requests[0].rfind("CONNECT " + target + " HTTP/1.1\r\n", 0), 0u) << requests[0];
  // What the request says is for the service alone, not for the proxy.
  EXPECT_EQ(requests[0].find("Referer"), std::string::npos) << requests[0];
  EXPECT_EQ(requests[0].find("Monazilla"), std::string::npos) << requests[0];
  EXPECT_TRUE(ui.messages.empty());
}

struct UntrustedCase {
  const char* name;
  // A pointer to a member, so that the table can name a certificate without holding one. It is
  // applied to testCertificates() when the case runs.
  SampleService::TlsIdentity SampleService::SampleCertificates::*identity;
  bool authorityTrusted;
  const char* why;  // what the reader is told
};

TEST_F(Mgr2chTest, CertificatesThatCannotBeTrustedAreRefusedAndTheStoredThreadKept) {
  const UntrustedCase cases[] = {
      {"for another host", &SampleService::SampleCertificates::otherHost, true,
       "別のホストの証明書です"},
      {"expired", &SampleService::SampleCertificates::expired, true, "有効期限が切れています"},
      {"self-signed", &SampleService::SampleCertificates::selfSigned, true,
       "信頼できる認証局の署名がありません"},
      // The test authority is trusted only when a test says so.
      {"of an authority not trusted by default", &SampleService::SampleCertificates::loopback,
       false, "信頼できる認証局の署名がありません"},
  };
  const RequestInfo request = secure(threadRequest());
  const std::string dat = wxToStd(BBS::LogFolder().datPath(request.boardKey, request.threadKey));
  for (const UntrustedCase& c : cases) {
    // Written anew for each case, with a title the sample service doesn't have. If a connection
    // were accepted after all, both the title and the file would change.
    writeFileBytes(dat, "n<>m<>d<>stored body<>stored title\n");
    const TrustedTestAuthority trusted;
    const BBS::BbsMgrSettings settings =
        c.authorityTrusted ? trusting(trusted) : BBS::BbsMgrSettings();
    startService(&(testCertificates().*c.identity));
    ui.messages.clear();

    // The stored copy is shown in its place.
    EXPECT_EQ(utf8(Mgr2ch(settings).getThread(request, false).first), "stored title") << c.name;
    EXPECT_EQ(readFileBytes(dat), "n<>m<>d<>stored body<>stored title\n") << c.name;
    ASSERT_EQ(ui.messages.size(), 1u) << c.name;
    // Told as a refused certificate, and why, not as a failed exchange.
    EXPECT_EQ(ui.messages[0].text,
              std::string("サーバーの証明書を受け入れられないため、接続しませんでした（") + c.why +
                  "）。")
        << c.name;
  }
}

// --- Stopping ------------------------------------------------------------------

// Raises a stop signal from another thread after a pause, as the reader's
// Escape would while a worker waits for the service.
class StopLater {
 public:
  // The thread uses this object's signal, so the destructor has to wait for it. An object can
  // therefore not go before its pause is over, even when the work it should stop has long ended.
  explicit StopLater(std::chrono::milliseconds pause)
      : raiser([this, pause] {
          std::this_thread::sleep_for(pause);
          *signal = true;
        }) {}
  ~StopLater() { raiser.join(); }
  // Hands out a shared, read-only view: the manager can watch the signal but not raise it, and the
  // signal lives as long as either side holds it.
  std::shared_ptr<const std::atomic<bool>> stopSignal() const { return signal; }

 private:
  // Must be declared before the thread. Members are built in the order of declaration, and the
  // thread may raise the signal as soon as it has started.
  std::shared_ptr<std::atomic<bool>> signal = std::make_shared<std::atomic<bool>>(false);
  std::thread raiser;
};

TEST_F(Mgr2chTest, AStoppedDownloadShowsNoNoticeAndKeepsTheStoredFiles) {
  // These downloads run before the delays are set and leave the copies that the stopped jobs must
  // fall back on.
  const auto threads = Mgr2ch().getThreadList(boardRequest(), false);
  const auto thread = Mgr2ch().getThread(threadRequest(), false);
  const RequestInfo request = threadRequest();
  const std::string dat = wxToStd(BBS::LogFolder().datPath(request.boardKey, request.threadKey));
  const std::string stored = readFileBytes(dat);
  // A service that never answers within the test: only the stop ends the wait.
  service->delay("/" + board().key + "/dat/" + firstThreadKey() + ".dat", std::chrono::minutes(5));
  service->delay("/" + board().key + "/subject.txt", std::chrono::minutes(5));

  const auto stopped = [&](auto operation) {
    StopLater stop(std::chrono::milliseconds(200));
    // The job runs on a thread of its own so that the wait for it can be limited. If the limit
    // passes, the test is marked as failed, but get() still waits for the job to end.
    auto running = std::async(std::launch::async, [&] {
      Mgr2ch manager;
      // Has to be set before the operation starts, since the operation blocks this thread until it
      // is over.
      manager.setStopSignal(stop.stopSignal());
      return operation(manager);
    });
    // Far below the 30 seconds the service would be waited for otherwise.
    EXPECT_EQ(running.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    return running.get();
  };
  const auto page = stopped([&](Mgr2ch& m) { return m.getThread(request, false); });
  const auto list = stopped([&](Mgr2ch& m) { return m.getThreadList(boardRequest(), false); });

  // The stored copy stands in, as after any failed download.
  EXPECT_EQ(page, thread);
  EXPECT_EQ(list.size(), threads.size());
  EXPECT_EQ(readFileBytes(dat), stored);
  // The stop was the reader's own wish, so unlike after other failed downloads there is nothing to
  // tell.
  EXPECT_TRUE(ui.messages.empty());
  // The one row is from the first download; a stopped one is not recorded.
  EXPECT_EQ(indexRows(board().key, "ThreadTable").size(), 1u);
  EXPECT_EQ(Mgr2ch().getThread(request, true), thread);
}

}  // namespace

namespace {

TEST_F(Mgr2chTest, APostGoesToTheWritingScriptFromTheThreadsPageAndStoresNothing) {
  LoopbackHttpServer script([](const std::string&) {
    LoopbackHttpServer::Reply reply;
    reply.head = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n";
    reply.body = "ok";
    return reply;
  });
  // Covers the fixture's port for the length of this test, so the post goes to the script and not
  // to the sample service. Being local, it is put back before the fixture's own variable is.
  const ScopedEnvironmentVariable scriptPort{"KESTRUNE_HTTP_PORT", std::to_string(script.port())};

  const BBS::TCP_IP::PostResult result =
      Mgr2ch().postMessage({"127.0.0.1", "news", "1234567890"}, "bbs=news&key=1234567890");
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.body, "ok");
  ASSERT_EQ(script.requests().size(), 1u);
  const std::string sent = script.requests()[0];
  EXPECT_EQ(sent.rfind("POST /test/bbs.cgi HTTP/1.1\r\n", 0), 0u) << sent;
  // The line breaks on both sides make the match cover a whole header line, so a value with
  // something added to it would not pass.
  for (const char* line : {"\r\nReferer: http://127.0.0.1/test/read.cgi/news/1234567890/\r\n",
                           "\r\nUser-Agent: Monazilla/1.0(Kestrune/1.00RC3)\r\n",
                           "\r\nContent-Type: application/x-www-form-urlencoded\r\n"}) {
    EXPECT_NE(sent.find(line), std::string::npos) << line;
  }
  // The body bbs=news&key=1234567890 has 23 characters: 8 for the board, 1 for the ampersand and
  // 14 for the key. It must be the very end of the request, unchanged and with nothing after it.
  EXPECT_EQ(sent.substr(sent.size() - 23), "bbs=news&key=1234567890");

  // Keys that would bend the Referer are refused before anything is sent.
  EXPECT_EQ(Mgr2ch().postMessage({"127.0.0.1", "news/x", "1"}, "bbs=news").status, 0);
  EXPECT_EQ(Mgr2ch().postMessage({"127.0.0.1", "news", "1/../2"}, "bbs=news").status, 0);
  EXPECT_EQ(script.requests().size(), 1u);
  // A post leaves no log tree behind even when it succeeds, as it brings no document to store and
  // no row to record.
  EXPECT_FALSE(wxDirExists("Log"));
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace

// --- Today's form of the service ------------------------------------------------

namespace {

// The service speaking HTTPS, its names of today's form sent to it.
BBS::BbsMgrSettings todaysService(const TrustedTestAuthority& trusted, unsigned short port) {
  BBS::BbsMgrSettings settings;
  settings.transfer = trusted.trustedBy();
  // Sends any host name on this port to loopback. A name such as sample1.5ch.io thus stays in the
  // address, the request and the certificate check, while the connection goes to the sample
  // service.
  settings.transfer.resolveList = {wxString::Format("*:%u:127.0.0.1", static_cast<unsigned>(port))};
  return settings;
}

RequestInfo onServer(RequestInfo request, const char* server, bool secure) {
  // Changes the server and the scheme together but leaves the board and thread keys, which are
  // what the log tree is built from.
  request.hostKey = server;
  request.secure = secure;
  return request;
}

}  // namespace

TEST_F(Mgr2chTest, TodaysMenuIsReadFromItsAddressOverHttps) {
  const TrustedTestAuthority trusted;
  startService(&testCertificates().loopback);
  // Covers the fixture's menu host for this test, so that the address asked for is the one from
  // serviceDefault().
  const ScopedEnvironmentVariable noOldForm{"KESTRUNE_MENU_HOST", ""};
  const auto list = Mgr2ch(todaysService(trusted, service->port()))
                        .getBoardList(BBS::requestFor(BBS::BoardListAddress::serviceDefault()),
                                      false);
  // Today's menu has one category more than the sample's own. The board checked through
  // list.back() is in the last of the categories.
  ASSERT_EQ(list.size(), SampleService::sampleCategories().size() + 1);
  // The headline page stands as a board; the news aggregator at a root does not.
  EXPECT_EQ(utf8(list[0][1].url), "https://headline.5ch.io/bbynews/");
  EXPECT_EQ(utf8(list[0][2].url), "https://sample1.5ch.io/news/");
  EXPECT_EQ(utf8(list.back()[1].url), "https://sample1.bbspink.com/pinkqa/");
  EXPECT_EQ(service->requestsFor("/bbsmenu.html"), 1u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, ABoardOfTheOldDomainIsFollowedToTheNewOneAndTheMoveReported) {
  const TrustedTestAuthority trusted;
  startService(&testCertificates().loopback);
  // Kept in a variable because the move is asked of the same manager after the job; a temporary
  // would take it along.
  Mgr2ch lists(todaysService(trusted, service->port()));
  const auto threads = lists.getThreadList(onServer(boardRequest(), "sample1.5ch.net", false), false);

  EXPECT_FALSE(threads.empty());
  ASSERT_TRUE(lists.boardMove().has_value());
  // A move is told as two full addresses, since the scheme may change with the server: here http
  // on the old domain becomes https on the new one.
  EXPECT_EQ(lists.boardMove()->from.url(), "http://sample1.5ch.net/" + board().key + "/");
  EXPECT_EQ(lists.boardMove()->to.url(), "https://sample1.5ch.io/" + board().key + "/");
  // The board keeps its folder, and the index records where the list came from.
  EXPECT_EQ(readFileBytes(wxToStd(BBS::LogFolder().subjectPath(board().key))),
            site->find("/" + board().key + "/subject.txt")->body);
  const Rows rows = indexRows(wxString::FromUTF8(board().key), "ThreadListTable");
  ASSERT_EQ(rows.size(), 1u);
  // Looks through all the columns for the new server, so this holds wherever the host is kept. The
  // old name would mean that the request was recorded instead of its outcome.
  EXPECT_NE(std::find(rows[0].begin(), rows[0].end(), "sample1.5ch.io"), rows[0].end());
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, AThreadOfABoardThatMovedIsReadFromItsNewServer) {
  const TrustedTestAuthority trusted;
  startService(&testCertificates().loopback);
  service->moveBoard(board().key, SampleService::movedToServer);
  Mgr2ch reader(todaysService(trusted, service->port()));
  const auto [title, page] =
      reader.getThread(onServer(threadRequest(), SampleService::primaryServer, true), false);

  EXPECT_NE(utf8(title), utf8(Mgr2ch::failureTitle()));
  ASSERT_TRUE(reader.boardMove().has_value());
  EXPECT_EQ(reader.boardMove()->to.url(),
            std::string("https://") + SampleService::movedToServer + "/" + board().key + "/");
  // The path is made of the board and thread keys and has no server in it, so a board that moves
  // goes on using the files it had.
  const wxString dat = BBS::LogFolder().datPath(wxString::FromUTF8(board().key),
                                                wxString::FromUTF8(firstThreadKey()));
  EXPECT_TRUE(wxFileExists(dat));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Mgr2chTest, ARedirectThatIsNoMoveStoresNothingAndReportsNoMove) {
  const TrustedTestAuthority trusted;
  startService(&testCertificates().loopback);
  // The old domain sends to the new one, where the board has moved on: a
  // second redirect, which is not followed.
  service->moveBoard(board().key, SampleService::movedToServer);
  Mgr2ch reader(todaysService(trusted, service->port()));
  const auto threads =
      reader.getThreadList(onServer(boardRequest(), "sample1.5ch.net", true), false);

  // No list is stored beforehand, so the fallback has nothing to show. An unfinished chain of
  // redirects ends like any failed download, with an empty list and one notice.
  EXPECT_TRUE(threads.empty());
  // The first redirect alone would have looked like a move. It must not be reported, because no
  // list came from the server it led to.
  EXPECT_FALSE(reader.boardMove().has_value());
  EXPECT_FALSE(wxFileExists(BBS::LogFolder().subjectPath(wxString::FromUTF8(board().key))));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, communicationError);
}
