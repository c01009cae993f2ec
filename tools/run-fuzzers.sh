#!/bin/bash
# Runs every fuzz target of a fuzz build for a while (30 s unless told
# otherwise) on its committed corpus (tests/fuzz/corpus/<target>/) and the
# large seeds made by tests/fuzz/make-large-seeds.sh, as many at
# once as the machine has cores. An input that makes a target fail (a crash,
# a leak, a timeout) is written into that corpus folder, so that once it is
# committed every later run tries it first. Fails when any target finds a
# fault.
set -euo pipefail
build=$1
seconds=${2:-30}
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs=$(nproc)
seeds=$(mktemp -d)
trap 'rm -rf "$seeds"' EXIT
"$root/tests/fuzz/make-large-seeds.sh" "$seeds"

fuzz_one() {
  local name=$1
  local corpus="$root/tests/fuzz/corpus/$name"
  local work
  mkdir -p "$corpus"
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/
  # Targets that read whole files or pages take inputs as large as their
  # large seeds (tests/fuzz/<target>.max_len); the others stay at 64 KiB.
  local max_len=65536
  if [ -f "$root/tests/fuzz/$name.max_len" ]; then max_len=$(cat "$root/tests/fuzz/$name.max_len"); fi
  if [ -d "$seeds/$name" ]; then cp "$seeds/$name"/. "$work"/ -r; fi
  # The targets change their working directory, so every path is absolute.
  if (cd "$work" && "$root/$build/$name" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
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
