// Reading a thread list of 200,000 lines that cannot be read, with the debug
// log on against the same read with the log off. Each iteration reads the
// file once each way, taking turns; "xLogOff" is the time with the log on
// divided by the time with it off, measured in the same run. The log grows
// over the iterations and is renamed aside on the way, as in a long session.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/DebugLog.h"
#include "bbs/list_maker/ThreadListMaker.h"
#include "bench/IconvBaseline.h"
#include "support/RecordingUiRequests.h"
#include "support/TempDir.h"

namespace {

// Lines as a damaged subject.txt holds them: a title of Shift_JIS kana
// without the key before it or the count after it.
std::string unreadableSubject(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += shiftJisHiragana(24, i) + " " + std::to_string(i) + "\n";
  return text;
}

// One read of the thread list; the debug log is the given one, or none.
double timedRead(DebugLog* log) {
  using Clock = std::chrono::steady_clock;
  DebugLog::setApplicationLog(log);
  const auto start = Clock::now();
  benchmark::DoNotOptimize(BBS::ListMaker::ThreadListMaker().readList("subject.txt"));
  const auto end = Clock::now();
  DebugLog::setApplicationLog(nullptr);
  return std::chrono::duration<double>(end - start).count();
}

void BM_UnreadableLinesWithDebugLog(benchmark::State& state) {
  WorkingDirectory wd;
  RecordingUiRequests ui;
  const int lines = static_cast<int>(state.range(0));
  writeFileBytes(wd.file("subject.txt"), unreadableSubject(lines));
  DebugLog log;
  log.Open();
  double onSeconds = 0;
  double offSeconds = 0;
  for (auto _ : state) {
    const double on = timedRead(&log);
    offSeconds += timedRead(nullptr);
    onSeconds += on;
    state.SetIterationTime(on);
  }
  state.counters["xLogOff"] = onSeconds / offSeconds;
  state.counters["lines"] = lines;
  if (!fileExists(wd.file("kestrune.log"))) state.SkipWithError("the debug log was not written");
}

BENCHMARK(BM_UnreadableLinesWithDebugLog)
    ->Arg(200000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
