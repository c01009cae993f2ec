#pragma once
// The baseline the readers are measured against: decoding the same bytes from
// CP932 to wchar_t with iconv called directly, with no toolkit string and no
// rendering.

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <chrono>

#include <stdexcept>
#include <string>
#include <vector>

class IconvBaseline {
 public:
  IconvBaseline() : cd(iconv_open("WCHAR_T", "CP932")) {
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open CP932");
  }
  ~IconvBaseline() { iconv_close(cd); }
  IconvBaseline(const IconvBaseline&) = delete;
  IconvBaseline& operator=(const IconvBaseline&) = delete;

  // Decodes bytes into out (reused between calls); returns the characters.
  size_t decode(const std::string& bytes, std::vector<wchar_t>& out) {
    out.resize(bytes.size() + 1);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size() * sizeof(wchar_t);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
      if (iconv(cd, &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1)) {
        ++in;  // skip an invalid byte, as a decoder that keeps going would
        --inLeft;
      }
    }
    return out.size() - outLeft / sizeof(wchar_t);
  }

 private:
  iconv_t cd;
};

// The baseline's own benchmark case, for the same bytes.
inline void runIconvBaseline(benchmark::State& state, const std::string& bytes) {
  IconvBaseline iconv;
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
  IconvBaseline iconv;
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
