#pragma once
// The GUI manager's account of the jobs that run: what each fetches, the
// signal that stops it, and the tasks put off until none runs. Jobs nest:
// a handler run while one job is waited for may start another, which ends
// first.

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ksBoardWorker;
class ksJobWait;

class ksJobRunner {
 public:
  // onProgress and onStopped are the manager's callbacks, called as they
  // are set at the time.
  ksJobRunner(const std::function<void(const wxString& what)>& onProgress,
              const std::function<void()>& onStopped);
  ~ksJobRunner();
  ksJobRunner(const ksJobRunner&) = delete;
  ksJobRunner& operator=(const ksJobRunner&) = delete;

  // Runs worker as a job that fetches what: starts it (from then on it
  // owns itself) and dispatches events until it has ended, then shows what
  // it found for the reader. A worker that cannot be started is reported and
  // deleted.
  void run(std::unique_ptr<ksBoardWorker> worker, ksJobWait& wait, const wxString& what);

  bool running() const { return !jobs.empty(); }
  // Sets the stop signal of every job that runs.
  void stopAll();
  // Runs task on the GUI thread once no job runs (at once, after the
  // current event, when none does).
  void afterJobs(std::function<void()> task);

 private:
  // A job that fetches what begins; the result stops it when set.
  std::shared_ptr<std::atomic<bool>> begin(const wxString& what);
  // The innermost job has ended.
  void end();
  void runTasksAfterJobs();

  const std::function<void(const wxString& what)>& progress;
  const std::function<void()>& stopped;
  // What each running job fetches, innermost last.
  struct RunningJob {
    wxString what;
    std::shared_ptr<std::atomic<bool>> stop;
  };
  std::vector<RunningJob> jobs;
  std::vector<std::function<void()>> tasksAfterJobs;
  // Whether a run of tasksAfterJobs waits in the event queue.
  bool tasksScheduled = false;
  // Goes with the runner, so that a run still queued then does nothing.
  std::shared_ptr<ksJobRunner*> self;
};
