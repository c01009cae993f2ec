#!/bin/bash
# Builds the program and starts it in ./demo (a working directory of its own
# holding ./icons/), pointed at the bundled sample service on loopback. With
# no display it runs under Xvfb, drives the program through a reader's road
# (board list, board, two threads, the board again after the service added
# messages to the first thread, a message written to the thread in front),
# saves pictures of the windows, quits the program as a reader does and says
# where the pictures are.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_SAMPLE_SERVICE=ON >/dev/null
cmake --build build -j"$(nproc)" --target kestrune kestrune_sample_service
demo="$root/demo"
mkdir -p "$demo/icons"
cp resources/renewal.ico resources/tab.ico resources/write.ico "$demo/icons/"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

# The service in today's form: its menu and boards under 5ch.io names over
# HTTPS, every such name sent to the sample service on loopback by the
# resolve list, its certificates made by an authority of its own that only
# this run trusts.
port=${KESTRUNE_HTTP_PORT:-8080}
authority="$demo/.sample-authority.pem"
build/kestrune_sample_service --port "$port" --growing-thread --https "$authority" &
pids+=($!)
unset KESTRUNE_MENU_HOST
export KESTRUNE_HTTP_PORT=$port KESTRUNE_RESOLVE="*:$port:127.0.0.1" \
  KESTRUNE_EXTRA_CA_FILE="$authority"
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  kill -0 "${pids[0]}" 2>/dev/null || { echo "the sample service did not start on port $port"; exit 1; }
  sleep 0.1
done
for _ in $(seq 100); do [ -s "$authority" ] && break; sleep 0.1; done

cd "$demo"
if [ -n "${DISPLAY:-}" ]; then
  "$root/build/kestrune" "$@"
  exit 0
fi

# The road starts from nothing stored nor remembered, so that each step has
# to fetch.
rm -rf "$demo/Log" "$demo/2ch.brd" "$demo/BoardList.htm" "$demo/.history.xml" "$demo/.favourites.xml" \
  "$demo/.config.xml" "$demo/.config.xml.broken"
# Xvfb picks a free display itself and writes its number to fd 3.
rm -f "$demo/.display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$demo/.display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$demo/.display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$demo/.display")"
"$root/build/kestrune" "$@" &
pids+=($!)
# A reader's road: the board list from the menu, a board, a thread.
program=${pids[-1]}
"$root/tools/drive-road.sh" "$program" "$demo" "$demo"
# Quit from the main window (Ctrl+Q), so that the program ends as it does
# for a reader and leaves nothing of a running copy behind.
main=$(xdotool search --onlyvisible --pid "$program" --name "板＆スレッドリスト - Kestrune" | head -1)
xdotool windowraise "$main"
xdotool windowfocus "$main" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 200); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && echo "the program did not quit within 20 s"
echo "No display: ran under Xvfb and took the road board list, board, two threads, the board again, a message written."
echo "Pictures saved: $demo/main-window.png, $demo/thread-view.png and $demo/writing-window.png"
