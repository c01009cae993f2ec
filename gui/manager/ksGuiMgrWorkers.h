#pragma once
// The GUI manager's workers: one detached thread per board request, owning
// the board manager that serves it and writing the result straight into the
// waiting operation's variable.

#include <wx/thread.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bbs/BbsMgr.h"
#include "bbs/RequestInfo.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksJobWait.h"

// The error report of a job that ended without a result, at a line of the
// worker's code.
void reportFailure(const char* className, const wxString& cause, int line);

template <typename T>
class ksGuiMgr::ksThread : public wxThread {
 public:
  ksThread(std::unique_ptr<BBS::BbsMgr> boardManager, BBS::RequestInfo requestInfo, T* output,
           ksJobWait* jobWait)
      : wxThread(wxTHREAD_DETACHED),
        manager(std::move(boardManager)),
        request(std::move(requestInfo)),
        destination(output),
        wait(jobWait) {}

  // The board manager, with its connection and database, is released before
  // the waiting operation is woken: nothing of the job outlives it.
  ~ksThread() override {
    manager.reset();
    if (wait != nullptr) wait->finished();
  }

  // The signal that stops the job's downloads.
  void setStopSignal(std::shared_ptr<const std::atomic<bool>> stop) {
    manager->setStopSignal(std::move(stop));
  }

  // For a worker that never ran: its owner deletes it without waking anyone.
  void forgetWait() { wait = nullptr; }

  // Where the worker leaves what its board manager found for the reader,
  // for the waiting operation to show.
  void reportProblemsTo(Problems* found) { problems = found; }
  // Where the worker leaves the board's move its board manager followed.
  void reportMoveTo(std::optional<BBS::BoardMove>* found) { move = found; }

  // The worker's class, as the error report names it.
  virtual const char* className() const = 0;

 protected:
  ExitCode Entry() override {
    try {
      run();
    } catch (const std::exception& error) {
      // The index database's exceptions (and any other) end the job here:
      // the user sees one report, the waiting operation its empty result.
      *destination = T();
      // The database's texts are UTF-8; anything else is shown byte by byte.
      wxString cause = wxString::FromUTF8(error.what());
      if (cause.empty()) cause = wxString(error.what(), wxConvISO8859_1);
      reportFailure(className(), cause, __LINE__);
    }
    if (problems != nullptr) *problems = manager->problems();
    if (move != nullptr) *move = manager->boardMove();
    return nullptr;
  }
  virtual void run() = 0;

  std::unique_ptr<BBS::BbsMgr> manager;
  BBS::RequestInfo request;
  T* destination;

 private:
  ksJobWait* wait;
  Problems* problems = nullptr;
  std::optional<BBS::BoardMove>* move = nullptr;
};

class ksGuiMgr::GetBoardListFromBbs : public ksThread<BBS::ListMaker::BoardList> {
 public:
  GetBoardListFromBbs(std::unique_ptr<BBS::BbsMgr> boardManager, BBS::RequestInfo requestInfo,
                      BBS::ListMaker::BoardList* output, ksJobWait* jobWait, bool localCopyOnly)
      : ksThread(std::move(boardManager), std::move(requestInfo), output, jobWait),
        localOnly(localCopyOnly) {}
  const char* className() const override { return "ksGuiMgr::GetBoardListFromBbs"; }

 private:
  void run() override { *destination = manager->getBoardList(request, localOnly); }
  bool localOnly;
};

class ksGuiMgr::GetThreadListFromBbs : public ksThread<std::vector<BBS::ListMaker::ThreadInfo>> {
 public:
  GetThreadListFromBbs(std::unique_ptr<BBS::BbsMgr> boardManager, BBS::RequestInfo requestInfo,
                       std::vector<BBS::ListMaker::ThreadInfo>* output, ksJobWait* jobWait,
                       bool localCopyOnly)
      : ksThread(std::move(boardManager), std::move(requestInfo), output, jobWait),
        localOnly(localCopyOnly) {}
  const char* className() const override { return "ksGuiMgr::GetThreadListFromBbs"; }

 private:
  void run() override { *destination = manager->getThreadList(request, localOnly); }
  bool localOnly;
};

class ksGuiMgr::GetThreadFromBbs : public ksThread<std::pair<std::wstring, std::wstring>> {
 public:
  GetThreadFromBbs(std::unique_ptr<BBS::BbsMgr> boardManager, BBS::RequestInfo requestInfo,
                   std::pair<std::wstring, std::wstring>* output, BBS::ThreadDetails* detailsOutput,
                   std::vector<BBS::Coe::PageBlock>* blocksOutput, ksJobWait* jobWait,
                   bool localCopyOnly)
      : ksThread(std::move(boardManager), std::move(requestInfo), output, jobWait),
        details(detailsOutput),
        blocks(blocksOutput),
        localOnly(localCopyOnly) {}
  const char* className() const override { return "ksGuiMgr::GetThreadFromBbs"; }

 private:
  void run() override {
    std::pair<std::wstring, std::wstring> thread = manager->getThread(request, localOnly);
    // Taking a long page apart grows with it: done here, not on the GUI thread.
    if (thread.second.size() > BBS::Coe::longPageCharacters) {
      *blocks = BBS::Coe::splitPage(wxString(thread.second), BBS::Coe::viewPieceCharacters);
    }
    destination->first = std::move(thread.first);
    destination->second = std::move(thread.second);
    *details = manager->lastThreadDetails();
  }
  BBS::ThreadDetails* details;
  std::vector<BBS::Coe::PageBlock>* blocks;
  bool localOnly;
};

class ksGuiMgr::PostToBbs : public ksThread<BBS::TCP_IP::PostResult> {
 public:
  PostToBbs(std::unique_ptr<BBS::BbsMgr> boardManager, BBS::RequestInfo requestInfo,
            BBS::TCP_IP::PostResult* output, ksJobWait* jobWait, std::string formBody)
      : ksThread(std::move(boardManager), std::move(requestInfo), output, jobWait),
        form(std::move(formBody)) {}
  const char* className() const override { return "ksGuiMgr::PostToBbs"; }

 private:
  void run() override { *destination = manager->postMessage(request, form); }
  std::string form;
};
