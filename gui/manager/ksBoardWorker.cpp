#include "gui/manager/ksBoardWorker.h"

#include <exception>
#include <utility>

#include "app/UiRequests.h"
#include "bbs/BbsMgr.h"
#include "gui/manager/ksJobWait.h"

ksBoardWorker::ksBoardWorker(std::unique_ptr<BBS::BbsMgr> boardManager,
                             BBS::RequestInfo requestInfo, ksJobWait* jobWait)
    : wxThread(wxTHREAD_DETACHED),
      manager(std::move(boardManager)),
      request(std::move(requestInfo)),
      wait(jobWait) {}

ksBoardWorker::~ksBoardWorker() {
  manager.reset();
  if (wait != nullptr) wait->finished();
}

void ksBoardWorker::setStopSignal(std::shared_ptr<const std::atomic<bool>> stop) {
  manager->setStopSignal(std::move(stop));
}

void ksBoardWorker::reportFailure(const char* className, const wxString& cause, int line) {
  uiRequests().showError(cause, "the request ended without a result", className, "Entry",
                         wxString::Format("%d", line));
}

wxThread::ExitCode ksBoardWorker::Entry() {
  try {
    run();
  } catch (const std::exception& error) {
    // The index database's exceptions (and any other) end the job here:
    // the user sees one report, the waiting operation its empty result.
    clearResult();
    // The database's texts are UTF-8; anything else is shown byte by byte.
    wxString cause = wxString::FromUTF8(error.what());
    if (cause.empty()) cause = wxString(error.what(), wxConvISO8859_1);
    reportFailure(className(), cause, __LINE__);
  }
  if (problems != nullptr) *problems = manager->problems();
  if (move != nullptr) *move = manager->boardMove();
  return nullptr;
}
