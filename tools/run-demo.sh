#!/bin/bash
# Builds the program and starts it in ./demo (a working directory of its own
# holding ./icons/), pointed at the bundled sample service on loopback. With
# no display it runs under Xvfb, saves a screenshot and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kestrune kestrune_sample_service
demo="$root/demo"
mkdir -p "$demo/icons"
cp resources/renewal.ico resources/tab.ico resources/write.ico "$demo/icons/"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

if [ -x build/kestrune_sample_service ]; then
  port=${KESTRUNE_HTTP_PORT:-8080}
  build/kestrune_sample_service --port "$port" &
  pids+=($!)
  export KESTRUNE_HTTP_PORT=$port KESTRUNE_MENU_HOST=127.0.0.1
  sleep 1
fi

cd "$demo"
if [ -n "${DISPLAY:-}" ]; then
  "$root/build/kestrune" "$@"
  exit 0
fi

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
sleep 1
"$root/build/kestrune" "$@" &
pids+=($!)
sleep "${KESTRUNE_DEMO_SECONDS:-6}"
if [ -x "$root/tools/demo-actions.sh" ]; then "$root/tools/demo-actions.sh"; fi
import -window root "$demo/screenshot.png"
echo "No display: ran under Xvfb; screenshot saved to $demo/screenshot.png"
