/*
 * Carries out the windows' requests for the board list, thread lists, threads and posts. Each
 * operation puts its result variables and a ksJobWait on the stack, gives a new worker pointers to
 * them, and lets jobRunner run it until the wait ends. A move the worker reports is then followed,
 * so that the answer carries the board's current address. Opening windows is passed on to the
 * owner.
 */
#include "gui/manager/ksGuiMgr.h"

#include <wx/filename.h>

#include <ctime>

#include "app/Translate.h"
#include "app/UiRequests.h"
#include "bbs/LogFolder.h"
#include "bbs/Mgr2ch.h"
#include "bbs/address/BoardListAddress.h"
#include "bbs/list_maker/ThreadListMaker.h"
#include "config/SettingsInEffect.h"
#include "gui/manager/ksGuiMgrWorkers.h"
#include "gui/manager/ksJobWait.h"
#include "gui/manager/ksWindowOwner.h"

ksGuiMgr::ksGuiMgr()
    : makeBoardManager([](BBS::BbsMgrSettings settings) {
        return std::make_unique<BBS::Mgr2ch>(std::move(settings));
      }),
      owner(std::make_unique<ksWindowOwner>(*this)),
      mainWindow(owner->mainWindow),
      threadWindow(owner->threadWindow),
      mainWindowShown(owner->mainWindowShown),
      threadWindowShown(owner->threadWindowShown),
      moves([this](const BBS::BoardMove& move) {
        // ksBoardMoves has recorded the move before it calls this, so currentAddress already gives
        // the new address. The marks, names and windows are rekeyed before the notice goes out.
        rekeyBoard(move.from, move.to);
        if (onBoardMoved) onBoardMoved(ksBoardMoves::notice(move));
      }),
      jobRunner(onJobProgress, onJobsStopped) {}

// Defined here because destroying the unique_ptr needs the complete ksWindowOwner, which the
// header only declares.
ksGuiMgr::~ksGuiMgr() = default;

// The settings are read anew for each job, so a change takes effect with the next request.
std::unique_ptr<BBS::BbsMgr> ksGuiMgr::newBoardManager() {
  return makeBoardManager(ksJobSettings::boardManagerSettings());
}

void ksGuiMgr::OpenMainWindow(wxWindow* parent, int id) { owner->openMainWindow(parent, id); }

void ksGuiMgr::OpenThreadWindow(wxWindow* parent, int id) { owner->openThreadWindow(parent, id); }

void ksGuiMgr::OpenWritingWindow(wxWindow* parent, const BBS::ThreadAddress& thread,
                                 const wxString& threadTitle, const wxString& quote) {
  owner->openWritingWindow(parent, thread, threadTitle, quote);
}

std::vector<std::vector<ksGuiMgr::BoardEntry>> ksGuiMgr::GetBoardList(bool localOnly) {
  const BBS::RequestInfo request = BBS::requestFor(
      BBS::BoardListAddress::inEffect(Config::current()->system.boardListAddress));
  BBS::ListMaker::BoardList boards;
  ksJobWait wait;
  // The worker holds plain pointers to boards and wait, so neither may go out of scope before it
  // has finished.
  jobRunner.run(
      std::make_unique<GetBoardListFromBbs>(newBoardManager(), request, &boards, &wait, localOnly),
      wait, tr("板一覧を取得しています..."));
  // Moves come first, so that names are rekeyed before the new list records its own. An empty list
  // changes no moves and gives no categories.
  moves.boardListArrived(boards);
  return ksBoardEntries::fromBoardList(boards, names);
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
  jobRunner.run(std::move(worker), wait,
                wxString::Format(tr("「%s」のスレッド一覧を取得しています..."), boardName));
  // Must come before currentAddress below: if the board was asked for at A and answered from B,
  // this records A to B and the rows are then named by B.
  if (move) moves.follow(*move);

  // board is read again after the wait, during which events are dispatched, so the caller's
  // reference must outlive whatever those events may change.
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
  // target is a copy, so nothing after the wait depends on the caller's thread. A missing key is
  // looked up by title, and an empty result ends the call below before a worker is made.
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
  jobRunner.run(std::move(worker), wait, wxString::Format(tr("「%s」を取得しています..."), title));
  // Followed before the result is checked, because the worker reports a move even when its request
  // threw; the failure page then carries the new address too.
  if (move) moves.follow(*move);
  const BBS::ThreadAddress answered(currentAddress(target.board()), target.threadKey());
  if (result.first.empty() && result.second.empty()) {
    // The job ended without an answer; its report has been shown.
    return {BBS::Mgr2ch::failureTitle(), BBS::Mgr2ch::failurePage(), answered, {}, nullptr};
  }
  ThreadPage page{wxString(result.first), wxString(result.second), answered, details, nullptr};
  if (!blocks.empty()) {
    // Shared, so that copying a ThreadPage does not copy its blocks.
    page.blocks = std::make_shared<std::vector<BBS::Coe::PageBlock>>(std::move(blocks));
  }
  return page;
}

wxString ksGuiMgr::findThreadKeyByTitle(const wxString& boardKey, const wxString& title) {
  const wxString cwd = wxGetCwd();
  // The board key becomes part of a file path, so a key that isSafeBoardKey refuses gives an empty
  // answer before a path is built. Without a working directory a relative log folder could not be
  // resolved either.
  if (cwd.empty() || !BBS::LogFolder::isSafeBoardKey(boardKey)) return wxString();
  wxFileName path(ksJobSettings::logFolder().subjectPath(boardKey));
  path.MakeAbsolute(cwd);
  return BBS::ListMaker::ThreadListMaker().findThreadKey(path.GetFullPath(), title);
}

// PostMessage passes this to postWithConfirmation as the way to send a form, so each form sent
// gets its own worker and board manager. request and form belong to the callers, which stay on the
// stack during the wait.
BBS::Post::AnsweredPost ksGuiMgr::runPost(const BBS::RequestInfo& request,
                                          const std::string& form) {
  BBS::Post::AnsweredPost result;
  ksJobWait wait;
  jobRunner.run(std::make_unique<PostToBbs>(newBoardManager(), request, &result, &wait, form),
                wait, tr("書き込んでいます..."));
  return result;
}
