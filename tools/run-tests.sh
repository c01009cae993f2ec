#!/bin/bash
# Builds everything and runs the whole test suite: the suite that needs no
# display, the GUI suite under Xvfb, and each fuzz target briefly on its seed
# corpus. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)

if [ -n "$(ls tests/fuzz/*Fuzz.cpp 2>/dev/null)" ]; then
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_C_COMPILER=clang -DKESTRUNE_FUZZ=ON -DKESTRUNE_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs" --target fuzzers
  tools/run-fuzzers.sh build-fuzz "${KESTRUNE_FUZZ_SECONDS:-20}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure
