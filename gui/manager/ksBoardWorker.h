#pragma once
// One board request on a detached worker thread: it owns the board manager
// made for the job, runs the request once, leaves what the manager found
// (problems, a board's move) where the waiting operation reads them, and
// wakes that operation as the very last thing it does. What the request
// gives back, and where it goes, is the typed worker's (ksGuiMgr::ksThread).

#include <wx/string.h>
#include <wx/thread.h>

#include <atomic>
#include <memory>
#include <optional>

#include "app/Problem.h"
#include "bbs/RequestInfo.h"
#include "bbs/address/BoardMove.h"

namespace BBS {
class BbsMgr;
}
class ksJobWait;

class ksBoardWorker : public wxThread {
 public:
  ksBoardWorker(std::unique_ptr<BBS::BbsMgr> boardManager, BBS::RequestInfo requestInfo,
                ksJobWait* jobWait);
  // The board manager, with its connection and database, is released before
  // the waiting operation is woken: nothing of the job outlives it.
  ~ksBoardWorker() override;

  // The signal that stops the job's downloads.
  void setStopSignal(std::shared_ptr<const std::atomic<bool>> stop);
  // For a worker that never ran: its owner deletes it without waking anyone.
  void forgetWait() { wait = nullptr; }
  // Where the worker leaves what its board manager found for the reader,
  // for the waiting operation to show.
  void reportProblemsTo(Problems* found) { problems = found; }
  // Where the worker leaves the board's move its board manager followed.
  void reportMoveTo(std::optional<BBS::BoardMove>* found) { move = found; }

  // The worker's class, as the error report names it.
  virtual const char* className() const = 0;

  // The error report of a job that ended without a result, at a line of the
  // worker's code.
  static void reportFailure(const char* className, const wxString& cause, int line);

 protected:
  ExitCode Entry() override;
  // Runs the request and writes its result.
  virtual void run() = 0;
  // Leaves the empty result of a request that failed.
  virtual void clearResult() = 0;

  std::unique_ptr<BBS::BbsMgr> manager;
  BBS::RequestInfo request;

 private:
  ksJobWait* wait;
  Problems* problems = nullptr;
  std::optional<BBS::BoardMove>* move = nullptr;
};
