#!/bin/bash
# Builds everything and runs the whole test suite: each fuzz target for 20 s
# on its corpus, the suite that needs no display and the package test, and
# both that suite and the GUI suite (under Xvfb) built with AddressSanitizer
# and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
# Every build here treats a compiler warning as an error.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)

if [ -n "$(ls tests/fuzz/*Fuzz.cpp 2>/dev/null)" ]; then
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_COMPILER=clang -DKESTRUNE_FUZZ=ON -DKESTRUNE_GUI=OFF -DBUILD_TESTING=OFF \
        -DKESTRUNE_WERROR=ON >/dev/null
  cmake --build build-fuzz -j"$jobs" --target fuzzers
  tools/run-fuzzers.sh build-fuzz "${KESTRUNE_FUZZ_SECONDS:-20}"
fi

# The program, the benchmarks and the suite that needs no display as they
# ship; the GUI suite is built only below, with the sanitizers.
# Line tables only (-g1) are enough for a backtrace and cost a third less to
# compile than full debugging information.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_GUI_TESTS=OFF -DKESTRUNE_WERROR=ON \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
      -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build -j"$jobs"
# The suites mostly wait on the sample service and the package, so they run
# while the sanitised build below compiles; their report follows the build.
suites_log=$(mktemp)
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j"$jobs" \
  >"$suites_log" 2>&1 &
suites=$!

# Both suites under the sanitizers, the GUI suite under Xvfb (not the package
# test: a package of a sanitised build is none to ship), built by clang at
# -O1 with line tables only, the cheapest build whose reports still name
# files and lines.
# The toolkit's own leaks are suppressed (tools/lsan.supp); the program's are
# not. A hanging suite ends after 5 minutes instead of holding the run.
sanitized_flags="-O1 -gline-tables-only"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_FLAGS="$sanitized_flags" \
      -DCMAKE_C_FLAGS="$sanitized_flags" -DKESTRUNE_SANITIZE=ON -DKESTRUNE_WERROR=ON >/dev/null
cmake --build build-asan -j"$jobs" --target kestrune_tests kestrune_gui_tests
suites_result=0
wait "$suites" || suites_result=$?
cat "$suites_log"
rm -f "$suites_log"
[ "$suites_result" -eq 0 ] || exit "$suites_result"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build-asan --output-on-failure \
  -j"$jobs" --timeout 300 -E '^package$'
