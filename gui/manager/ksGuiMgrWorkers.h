/*
 * Each worker carries one request on its own thread and leaves the answer in variables of the
 * operation that waits for it. The template keeps the pointer to the main result and can reset it;
 * the classes built on it supply run(), which makes one board manager call with the inputs they
 * hold. Nothing here locks the results, so the waiting side must keep them alive, and leave them
 * unread, until the worker has ended.
 */
#pragma once
// The GUI manager's workers: one per kind of board request, each writing
// its result straight into the waiting operation's variable.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bbs/BbsMgr.h"
#include "bbs/RequestInfo.h"
#include "gui/manager/ksBoardWorker.h"
#include "gui/manager/ksGuiMgr.h"

// A worker whose request gives back a T, written straight into the waiting
// operation's variable.
template <typename T>
class ksGuiMgr::ksThread : public ksBoardWorker {
 public:
  // The board manager and the request are moved into the worker, while output and jobWait remain
  // the caller's and must outlive the run.
  ksThread(std::unique_ptr<BBS::BbsMgr> boardManager, BBS::RequestInfo requestInfo, T* output,
           ksJobWait* jobWait)
      : ksBoardWorker(std::move(boardManager), std::move(requestInfo), jobWait),
        destination(output) {}

 protected:
  // Resets the main result only; further outputs a derived worker holds, such as details and
  // blocks, are not touched here.
  void clearResult() override { *destination = T(); }

  T* destination;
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
    // Kept in a local first, because the length test and the split need the text before it is
    // moved out.
    std::pair<std::wstring, std::wstring> thread = manager->getThread(request, localOnly);
    // Taking a long page apart grows with it: done here, not on the GUI thread.
    if (thread.second.size() > BBS::Coe::longPageCharacters) {
      *blocks = BBS::Coe::splitPage(wxString(thread.second), BBS::Coe::viewPieceCharacters);
    }
    // Moving hands over a long page without copying it; thread must not be read after this.
    destination->first = std::move(thread.first);
    destination->second = std::move(thread.second);
    *details = manager->lastThreadDetails();
  }
  BBS::ThreadDetails* details;
  // Written only when the page is longer than longPageCharacters; for a page of exactly that
  // length or less, the caller's vector stays as it was.
  std::vector<BBS::Coe::PageBlock>* blocks;
  bool localOnly;
};

class ksGuiMgr::PostToBbs : public ksThread<BBS::Post::AnsweredPost> {
 public:
  PostToBbs(std::unique_ptr<BBS::BbsMgr> boardManager, BBS::RequestInfo requestInfo,
            BBS::Post::AnsweredPost* output, ksJobWait* jobWait, std::string formBody)
      : ksThread(std::move(boardManager), std::move(requestInfo), output, jobWait),
        form(std::move(formBody)) {}
  const char* className() const override { return "ksGuiMgr::PostToBbs"; }

 private:
  // The answer's page is read here, on the worker: a long one would hold
  // the GUI thread.
  void run() override { *destination = manager->postMessage(request, form); }
  // The worker's own string, so run() does not depend on the caller's form body.
  std::string form;
};
