#!/bin/bash
# Runs every fuzz target of a fuzz build for a few seconds on its committed
# seed corpus (tests/fuzz/corpus/<target>/). Fails on the first finding.
set -euo pipefail
build=$1
seconds=${2:-20}
root="$(cd "$(dirname "$0")/.." && pwd)"
for source in "$root"/tests/fuzz/*Fuzz.cpp; do
  name=$(basename "$source" .cpp)
  corpus="$root/tests/fuzz/corpus/$name"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $name for ${seconds}s"
  (cd "$work" && "$root/$build/$name" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
      -print_final_stats=0 "$work" >"$work/../$name.fuzz.log" 2>&1) || {
    tail -50 "$work/../$name.fuzz.log"; echo "fuzz target $name found a fault"; exit 1; }
  rm -rf "$work" "$work/../$name.fuzz.log"
done
