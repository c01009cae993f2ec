#!/bin/bash
# Runs every fuzz target of a fuzz build for a while (30 s unless told
# otherwise) on its committed corpus (tests/fuzz/corpus/<target>/), as many at
# once as the machine has cores. An input that makes a target fail (a crash,
# a leak, a timeout) is written into that corpus folder, so that once it is
# committed every later run tries it first. Fails when any target finds a
# fault.
set -euo pipefail
build=$1
seconds=${2:-30}
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=$(nproc)

fuzz_one() {
  local name=$1
  local corpus="$root/tests/fuzz/corpus/$name"
  local work
  mkdir -p "$corpus"
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/
  # The targets change their working directory, so every path is absolute.
  if (cd "$work" && "$root/$build/$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -print_final_stats=0 -artifact_prefix="$corpus/" "$work" >"$work.log" 2>&1); then
    echo "fuzzed $name for ${seconds}s"
    rm -rf "$work" "$work.log"
  else
    tail -50 "$work.log"
    echo "fuzz target $name found a fault; the input is kept in tests/fuzz/corpus/$name/"
    rm -rf "$work" "$work.log"
    return 1
  fi
}

failed=0
running=0
for source in "$root"/tests/fuzz/*Fuzz.cpp; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$(basename "$source" .cpp)" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
