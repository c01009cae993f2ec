// Benchmarks share one main; each file adds its own cases.
#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cstring>

#include "bench/WorstInputChild.h"

int main(int argc, char** argv) {
  wxInitializer toolkit;
  if (argc > 1 && std::strcmp(argv[1], worstInputChildSwitch) == 0) {
    return runWorstInputChild(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
