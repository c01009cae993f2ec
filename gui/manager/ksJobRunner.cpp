#include "gui/manager/ksJobRunner.h"

#include <wx/app.h>

#include <utility>

#include "app/UiRequests.h"
#include "gui/manager/ksBoardWorker.h"
#include "gui/manager/ksJobWait.h"

ksJobRunner::ksJobRunner(const std::function<void(const wxString& what)>& onProgress,
                         const std::function<void()>& onStopped)
    : progress(onProgress), stopped(onStopped), self(std::make_shared<ksJobRunner*>(this)) {}

ksJobRunner::~ksJobRunner() = default;

void ksJobRunner::run(std::unique_ptr<ksBoardWorker> worker, ksJobWait& wait,
                      const wxString& what) {
  worker->setStopSignal(begin(what));
  Problems problems;
  worker->reportProblemsTo(&problems);
  if (worker->Create() != wxTHREAD_NO_ERROR || worker->Run() != wxTHREAD_NO_ERROR) {
    // A detached thread that never ran is its creator's to delete.
    worker->forgetWait();
    ksBoardWorker::reportFailure(worker->className(), "the worker thread could not be started",
                                 __LINE__);
  } else {
    // From here the thread owns itself and deletes itself when it ends.
    worker.release();
    wait.wait();
    // Still within the job, as a box the worker itself asked for would be.
    uiRequests().show(problems);
  }
  end();
}

std::shared_ptr<std::atomic<bool>> ksJobRunner::begin(const wxString& what) {
  auto stop = std::make_shared<std::atomic<bool>>(false);
  jobs.push_back({what, stop});
  if (progress) progress(what);
  return stop;
}

void ksJobRunner::end() {
  const bool wasStopped = *jobs.back().stop;
  jobs.pop_back();
  if (progress) progress(jobs.empty() ? wxString() : jobs.back().what);
  if (wasStopped && jobs.empty() && stopped) stopped();
  if (jobs.empty()) runTasksAfterJobs();
}

void ksJobRunner::stopAll() {
  for (const RunningJob& job : jobs) *job.stop = true;
}

void ksJobRunner::afterJobs(std::function<void()> task) {
  tasksAfterJobs.push_back(std::move(task));
  if (!running()) runTasksAfterJobs();
}

void ksJobRunner::runTasksAfterJobs() {
  if (tasksAfterJobs.empty() || tasksScheduled) return;
  tasksScheduled = true;
  // After the handler that waited has finished with its window.
  const std::weak_ptr<ksJobRunner*> alive = self;
  wxTheApp->CallAfter([alive] {
    const auto living = alive.lock();
    if (!living) return;
    ksJobRunner& runner = **living;
    runner.tasksScheduled = false;
    // A job started since they were scheduled (a key pressed before idle)
    // waits further down the stack, under the handler that started it: they
    // run when that job has ended, as its end schedules them again.
    if (runner.running()) return;
    std::vector<std::function<void()>> tasks;
    tasks.swap(runner.tasksAfterJobs);
    for (const auto& task : tasks) task();
  });
}
