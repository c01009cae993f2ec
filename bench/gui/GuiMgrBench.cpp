// What running a request on a worker costs the GUI manager, beside calling
// the board manager directly, for a local read of the sample service's
// 1,000-message thread; and how soon a waiting GUI thread resumes once its
// worker has ended.
#include <benchmark/benchmark.h>
#include <wx/app.h>

#include <chrono>
#include <thread>

#include "bbs/Mgr2ch.h"
#include "gui/manager/ksGuiMgr.h"
#include "gui/manager/ksJobWait.h"
#include "gui/support/SampleServiceFixture.h"
#include "support/RecordingUiRequests.h"

namespace {

// The service's longest thread of its first board, downloaded once into the
// log folder, with its address.
struct StoredLongThread {
  SampleServiceOnLoopback service;
  RecordingUiRequests ui;
  ksGuiMgr manager;
  BBS::RequestInfo request;
  BBS::ThreadAddress thread;
  wxString title;

  StoredLongThread() {
    const std::string boardKey = SampleServiceOnLoopback::firstBoard().key;
    BBS::BoardAddress board;
    for (const auto& category : manager.GetBoardList(false)) {
      for (const auto& entry : category) {
        if (entry.name == wxString::FromUTF8(SampleServiceOnLoopback::firstBoard().name)) {
          board = entry.board;
        }
      }
    }
    size_t longest = 0;
    const auto keys = SampleServiceOnLoopback::threadKeys(boardKey);
    const auto threads = manager.GetThreadList(board, false);
    for (size_t i = 0; i < keys.size() && i < threads.size(); ++i) {
      const size_t size = sampleSite().find("/" + boardKey + "/dat/" + keys[i] + ".dat")->body.size();
      if (size > longest) {
        longest = size;
        thread = threads[i].thread;
        title = threads[i].title;
        request = BBS::requestFor(BBS::ThreadAddress(board, wxString::FromUTF8(keys[i])));
      }
    }
    manager.GetThread(thread, title, false);  // stores the dat file
  }
};

StoredLongThread& storedLongThread() {
  static StoredLongThread stored;
  return stored;
}

void BM_LocalThreadDirect(benchmark::State& state) {
  StoredLongThread& stored = storedLongThread();
  for (auto _ : state) {
    BBS::Mgr2ch manager;
    benchmark::DoNotOptimize(manager.getThread(stored.request, true));
  }
}
BENCHMARK(BM_LocalThreadDirect)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same call on a thread of its own, joined at once: what a job costs
// without its event loop and worker bookkeeping.
void BM_LocalThreadDirectOnAThread(benchmark::State& state) {
  StoredLongThread& stored = storedLongThread();
  for (auto _ : state) {
    std::thread([&stored] {
      BBS::Mgr2ch manager;
      benchmark::DoNotOptimize(manager.getThread(stored.request, true));
    }).join();
  }
}
BENCHMARK(BM_LocalThreadDirectOnAThread)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LocalThreadJob(benchmark::State& state) {
  StoredLongThread& stored = storedLongThread();
  for (auto _ : state) {
    benchmark::DoNotOptimize(stored.manager.GetThread(stored.thread, stored.title, true));
  }
}
BENCHMARK(BM_LocalThreadJob)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From a worker's last word to the GUI thread's return from its wait, while
// the GUI thread sits blocked in the event loop.
void BM_WakeUpAfterWorkerEnds(benchmark::State& state) {
  double totalMicroseconds = 0;
  double worstMicroseconds = 0;
  for (auto _ : state) {
    ksJobWait wait;
    std::thread worker([&wait] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      wait.finished();
    });
    wait.wait();
    worker.join();
    const double us =
        std::chrono::duration<double, std::micro>(wait.resumedAt() - wait.finishedAt()).count();
    totalMicroseconds += us;
    worstMicroseconds = std::max(worstMicroseconds, us);
  }
  state.counters["wake_us_mean"] = totalMicroseconds / static_cast<double>(state.iterations());
  state.counters["wake_us_worst"] = worstMicroseconds;
}
BENCHMARK(BM_WakeUpAfterWorkerEnds)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
