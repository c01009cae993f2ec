#include "gui/manager/ksGuiMgr.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/uri.h>
#include <wx/weakref.h>

#include <ctime>

#include "app/Settings.h"
#include "app/Translate.h"
#include "app/UiRequests.h"
#include "bbs/LogFolder.h"
#include "bbs/Mgr2ch.h"
#include "bbs/list_maker/board_list/BoardListMoves.h"
#include "bbs/address/BoardListAddress.h"
#include "bbs/marks/Favourites.h"
#include "bbs/marks/History.h"
#include "bbs/list_maker/ThreadListMaker.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgrWorkers.h"
#include "gui/manager/ksWindowOwner.h"

void reportFailure(const char* className, const wxString& cause, int line) {
  uiRequests().showError(cause, "the request ended without a result", className, "Entry",
                         wxString::Format("%d", line));
}

ksGuiMgr::ksGuiMgr()
    : makeBoardManager([](BBS::BbsMgrSettings settings) {
        return std::make_unique<BBS::Mgr2ch>(std::move(settings));
      }),
      owner(std::make_unique<ksWindowOwner>(*this)),
      mainWindow(owner->mainWindow),
      threadWindow(owner->threadWindow),
      mainWindowShown(owner->mainWindowShown),
      threadWindowShown(owner->threadWindowShown),
      jobRunner(onJobProgress, onJobsStopped) {}

ksGuiMgr::~ksGuiMgr() = default;

template <typename Worker>
void ksGuiMgr::runJob(std::unique_ptr<Worker> worker, ksJobWait& wait, const wxString& what) {
  worker->setStopSignal(jobRunner.begin(what));
  Problems problems;
  worker->reportProblemsTo(&problems);
  if (worker->Create() != wxTHREAD_NO_ERROR || worker->Run() != wxTHREAD_NO_ERROR) {
    // A detached thread that never ran is its creator's to delete.
    worker->forgetWait();
    reportFailure(worker->className(), "the worker thread could not be started", __LINE__);
  } else {
    // From here the thread owns itself and deletes itself when it ends.
    worker.release();
    wait.wait();
    // Still within the job, as a box the worker itself asked for would be.
    uiRequests().show(problems);
  }
  jobRunner.end();
}

std::unique_ptr<BBS::BbsMgr> ksGuiMgr::newBoardManager() {
  return makeBoardManager(boardManagerSettings());
}

void ksGuiMgr::stopJobs() { jobRunner.stopAll(); }

void ksGuiMgr::afterJobs(std::function<void()> task) { jobRunner.afterJobs(std::move(task)); }

void ksGuiMgr::OpenMainWindow(wxWindow* parent, int id) { owner->openMainWindow(parent, id); }

void ksGuiMgr::OpenThreadWindow(wxWindow* parent, int id) { owner->openThreadWindow(parent, id); }

void ksGuiMgr::OpenWritingWindow(wxWindow* parent, const BBS::ThreadAddress& thread,
                                 const wxString& threadTitle, const wxString& quote) {
  owner->openWritingWindow(parent, thread, threadTitle, quote);
}

wxString ksGuiMgr::boardKeyFromPath(const wxString& path) {
  // Taken as the board list has always been read: from the first "/" on, as
  // many characters as the second "/" stands from the start, without "/".
  const int first = path.Find('/');
  const size_t second = path.find('/', static_cast<size_t>(first + 1));
  wxString key = second == wxString::npos ? path.Mid(first + 1) : path.Mid(first + 1, second);
  key.Replace("/", "");
  return key;
}

BBS::BoardAddress ksGuiMgr::listedBoardAddress(const wxString& url) {
  const wxURI uri(url);
  // A board whose address is https is fetched over HTTPS.
  const bool secure = uri.GetScheme().CmpNoCase("https") == 0;
  return BBS::BoardAddress(
      secure ? BBS::BoardAddress::Scheme::https : BBS::BoardAddress::Scheme::http, uri.GetServer(),
      boardKeyFromPath(uri.GetPath()));
}

namespace {

// Reads marks from their file; what reading and, later, each change finds
// for the reader is shown once it is done, before the windows that show the
// marks are told of the change.
template <typename Marks>
std::unique_ptr<Marks> openMarks(const char* path) {
  auto marks = std::make_unique<Marks>(path);
  Marks& opened = *marks;
  opened.listeners().subscribe([&opened] { uiRequests().show(opened.takeProblems()); });
  uiRequests().show(opened.takeProblems());
  return marks;
}

}  // namespace

BBS::Marks::History& ksGuiMgr::history() {
  if (!historyMarks) historyMarks = openMarks<BBS::Marks::History>(Settings::historyFile);
  return *historyMarks;
}

BBS::Marks::Favourites& ksGuiMgr::favourites() {
  if (!favouriteMarks) {
    favouriteMarks = openMarks<BBS::Marks::Favourites>(Settings::favouritesFile);
  }
  return *favouriteMarks;
}

std::vector<std::vector<ksGuiMgr::BoardEntry>> ksGuiMgr::GetBoardList(bool localOnly) {
  const BBS::RequestInfo request = BBS::requestFor(
      BBS::BoardListAddress::inEffect(Config::current()->system.boardListAddress));
  BBS::ListMaker::BoardList boards;
  ksJobWait wait;
  runJob(
      std::make_unique<GetBoardListFromBbs>(newBoardManager(), request, &boards, &wait, localOnly),
      wait, tr("板一覧を取得しています..."));

  // A list that came back empty is a failed fetch, which tells nothing of
  // where the boards are.
  if (!boards.empty()) {
    if (lastBoardList) {
      for (const BBS::BoardMove& move : BBS::ListMaker::boardMoves(*lastBoardList, boards)) {
        followMove(move);
      }
    }
    lastBoardList = boards;
  }

  std::vector<std::vector<BoardEntry>> categories;
  categories.reserve(boards.size());
  for (const auto& category : boards) {
    std::vector<BoardEntry>& entries = categories.emplace_back();
    entries.reserve(category.size());
    for (const BBS::ListMaker::BoardInfo& board : category) {
      const BBS::BoardAddress address = listedBoardAddress(board.url);
      names.listed(address, board.name);
      entries.push_back({board.name, address});
    }
  }
  return categories;
}

std::vector<ksGuiMgr::ThreadEntry> ksGuiMgr::GetThreadList(const BBS::BoardAddress& board,
                                                           bool localOnly) {
  std::vector<BBS::ListMaker::ThreadInfo> threads;
  ksJobWait wait;
  wxString boardName = names.nameOf(board);
  if (boardName.empty()) boardName = board.boardKey();
  std::optional<BBS::BoardMove> move;
  auto worker = std::make_unique<GetThreadListFromBbs>(newBoardManager(), BBS::requestFor(board),
                                                       &threads, &wait, localOnly);
  worker->reportMoveTo(&move);
  runJob(std::move(worker), wait,
         wxString::Format(tr("「%s」のスレッド一覧を取得しています..."), boardName));
  if (move) followMove(*move);

  const BBS::BoardAddress answered = currentAddress(board);
  std::vector<ThreadEntry> entries;
  entries.reserve(threads.size());
  const std::int64_t now = std::time(nullptr);
  for (BBS::ListMaker::ThreadInfo& thread : threads) {
    entries.push_back(BBS::ThreadRow::fromListLine(thread, answered, now));
  }
  return entries;
}

ksGuiMgr::ThreadPage ksGuiMgr::GetThread(const BBS::ThreadAddress& thread, const wxString& title,
                                         bool localOnly) {
  const BBS::ThreadAddress target =
      thread.threadKey().empty()
          ? BBS::ThreadAddress(thread.board(),
                               findThreadKeyByTitle(thread.board().boardKey(), title))
          : thread;
  if (target.threadKey().empty()) {
    // No line names the thread any more: asking for an empty key would
    // only fetch an error page from the service.
    uiRequests().showMessage(wxString::FromUTF8("通信えらー！再試行してくだはい。。。"),
                             wxString::FromUTF8("えらー"));
    return {BBS::Mgr2ch::failureTitle(), BBS::Mgr2ch::failurePage(), thread, {}, nullptr};
  }

  std::pair<std::wstring, std::wstring> result;
  BBS::ThreadDetails details;
  ksJobWait wait;
  std::optional<BBS::BoardMove> move;
  std::vector<BBS::Coe::PageBlock> blocks;
  auto worker = std::make_unique<GetThreadFromBbs>(newBoardManager(), BBS::requestFor(target),
                                                   &result, &details, &blocks, &wait, localOnly);
  worker->reportMoveTo(&move);
  runJob(
      std::move(worker), wait,
      wxString::Format(tr("「%s」を取得しています..."), title));
  if (move) followMove(*move);
  const BBS::ThreadAddress answered(currentAddress(target.board()), target.threadKey());
  if (result.first.empty() && result.second.empty()) {
    // The job ended without an answer; its report has been shown.
    return {BBS::Mgr2ch::failureTitle(), BBS::Mgr2ch::failurePage(), answered, {}, nullptr};
  }
  ThreadPage page{wxString(result.first), wxString(result.second), answered, details, nullptr};
  if (!blocks.empty()) {
    page.blocks = std::make_shared<std::vector<BBS::Coe::PageBlock>>(std::move(blocks));
  }
  return page;
}

wxString ksGuiMgr::findThreadKeyByTitle(const wxString& boardKey, const wxString& title) {
  const wxString cwd = wxGetCwd();
  if (cwd.empty() || !BBS::LogFolder::isSafeBoardKey(boardKey)) return wxString();
  wxFileName path(logFolder().subjectPath(boardKey));
  path.MakeAbsolute(cwd);
  return BBS::ListMaker::ThreadListMaker().findThreadKey(path.GetFullPath(), title);
}

BBS::TCP_IP::PostResult ksGuiMgr::runPost(const BBS::RequestInfo& request,
                                          const std::string& form) {
  BBS::TCP_IP::PostResult result;
  ksJobWait wait;
  runJob(std::make_unique<PostToBbs>(newBoardManager(), request, &result, &wait, form), wait,
         tr("書き込んでいます..."));
  return result;
}
