#pragma once
// The baseline the readers are measured against: decoding the same bytes from
// CP932 to wchar_t with iconv called directly, with no toolkit string and no
// rendering.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/IconvDecoder.h"

// The baseline's own benchmark case, for the same bytes.
inline void runIconvBaseline(benchmark::State& state, const std::string& bytes) {
  IconvDecoder iconv;
  std::vector<wchar_t> out;
  for (auto _ : state) benchmark::DoNotOptimize(iconv.decode(bytes, out));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Runs run once per iteration, each time followed by the baseline for the
// same bytes, and reports run's time (the case must use manual time) and its
// multiple of the baseline's ("xIconv"). Taking turns keeps the two under the
// same conditions when the machine's speed drifts during the run.
template <typename Run>
void measureAgainstIconv(benchmark::State& state, const std::string& bytes, Run run) {
  using Clock = std::chrono::steady_clock;
  IconvDecoder iconv;
  std::vector<wchar_t> out;
  iconv.decode(bytes, out);
  double runSeconds = 0;
  double baselineSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    run();
    const auto ran = Clock::now();
    benchmark::DoNotOptimize(iconv.decode(bytes, out));
    const auto decoded = Clock::now();
    const double seconds = std::chrono::duration<double>(ran - start).count();
    runSeconds += seconds;
    baselineSeconds += std::chrono::duration<double>(decoded - ran).count();
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["xIconv"] = runSeconds / baselineSeconds;
  state.counters["inputKB"] = bytes.size() / 1024.0;
}

// Shift_JIS hiragana for generated inputs, varied by seed.
inline std::string shiftJisHiragana(int count, int seed) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += '\x82';
    text += static_cast<char>(0x9F + (seed + i * 7) % 83);
  }
  return text;
}
