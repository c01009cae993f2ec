#!/bin/bash
# Drives a running Kestrune the way a reader does, with keys and clicks on an
# X display without a window manager (Xvfb): fetch the board list from the
# menu, open the first board of the first category with the keys, read its
# first two threads, fetch the board's list again (a service that grew the
# first thread meanwhile shows it in bold with its new messages), then write
# a message to the thread in front through the service's confirmation. Saves
# a picture of each window when a folder is given (the writing window with
# its draft), each at the size it opens with.
#
#   tools/drive-road.sh PID WORKING_DIRECTORY [PICTURE_FOLDER]
#
# The main window opens at 0,0 without a window manager and at its first
# size, so the tree's root and the list's first rows stand at fixed places. Exits non-zero, saying which step failed, when a step does
# not lead where it should within its time.
set -euo pipefail
pid=$1
work=$2
pictures=${3:-}

say() { echo "drive-road: $*"; }
fail() { say "$*"; exit 1; }

# The visible window of the program with this title, or nothing.
window_titled() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      echo "$id"
      return 0
    fi
  done
  return 0
}

# The visible window of the program whose title starts with $1, or nothing.
window_titled_starting() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    case "$(xdotool getwindowname "$id" 2>/dev/null)" in
      "$1"*)
        echo "$id"
        return 0
        ;;
    esac
  done
  return 0
}

# Waits up to $2 seconds until the command in $1 succeeds.
wait_until() {
  local tries=$(($2 * 10))
  for _ in $(seq "$tries"); do
    if eval "$1"; then return 0; fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
  return 1
}

main_title="板＆スレッドリスト - Kestrune"
thread_title="スレッド - Kestrune"

wait_until '[ -n "$(window_titled "$main_title")" ]' 30 || fail "the main window did not appear"
main=$(window_titled "$main_title")
xdotool windowfocus "$main" 2>/dev/null || true
sleep 0.5

say "fetching the board list from the menu 板(B)"
xdotool key --clearmodifiers alt+b
sleep 0.5
xdotool key Return
wait_until '[ -s "$work/2ch.brd" ]' 30 || fail "the board list was not fetched"
sleep 0.5

say "opening the first board of the first category"
# The tree's root item, then Right opens it, Down moves to the first
# category, Right opens that, Down twice moves past the service's headline
# page (which is no board) to its first board, Enter opens it.
xdotool mousemove --window "$main" 80 137 click 1
sleep 0.3
for key in Right Down Right Down Down Return; do
  xdotool key "$key"
  sleep 0.3
done
wait_until '[ -n "$(find "$work/Log" -name subject.txt 2>/dev/null)" ]' 30 ||
  fail "no thread list was fetched"
sleep 1

say "reading the board's first two threads"
xdotool mousemove --window "$main" 330 150 click 1
wait_until '[ -n "$(find "$work/Log" -name "*.dat" 2>/dev/null)" ]' 30 || fail "no thread was fetched"
wait_until '[ -n "$(window_titled "$thread_title")" ]' 30 || fail "the thread view did not appear"
thread=$(window_titled "$thread_title")
sleep 1
# The thread view opens over the main window.
xdotool windowraise "$main"
sleep 0.5
xdotool mousemove --window "$main" 330 173 click 1
wait_until '[ "$(find "$work/Log" -name "*.dat" 2>/dev/null | wc -l)" -ge 2 ]' 30 ||
  fail "the second thread was not fetched"
sleep 1

say "fetching the board's list again from the menu スレッド一覧(T)"
xdotool windowraise "$main"
xdotool windowfocus "$main" 2>/dev/null || true
sleep 0.5
subject=$(find "$work/Log" -name subject.txt | head -1)
before=$(stat -c %Y.%s "$subject")
sleep 1
xdotool key --clearmodifiers alt+t
sleep 0.5
xdotool key Return
wait_until '[ "$(stat -c %Y.%s "$subject")" != "$before" ]' 30 || fail "the list was not fetched again"
sleep 1

say "writing a message to the thread in front from the menu スレッド(T)"
xdotool windowraise "$thread"
xdotool windowfocus "$thread" 2>/dev/null || true
sleep 0.5
xdotool key --clearmodifiers alt+t
sleep 0.5
# The menu's second entry: "このスレに書き込む...".
xdotool key Down Return
wait_until '[ -n "$(window_titled_starting "書き込み - ")" ]' 10 || fail "the writing window did not open"
writing=$(window_titled_starting "書き込み - ")
xdotool windowfocus "$writing" 2>/dev/null || true
sleep 0.5
# The message has the keyboard focus when the window opens.
xdotool type --delay 30 "Kestrune から書き込みの試験です。"
xdotool key Return
xdotool type --delay 30 "sample service ok >>1"
sleep 0.5
if [ -n "$pictures" ]; then
  mkdir -p "$pictures"
  import -window "$writing" "$pictures/writing-window.png"
fi
touch "$work/.before-post"
xdotool key --clearmodifiers ctrl+Return
# The sample service asks a new writer to confirm first.
wait_until '[ -n "$(window_titled "書き込み確認")" ]' 10 || fail "the service's confirmation was not shown"
confirm=$(window_titled "書き込み確認")
sleep 0.5
# "書き込む" is the dialog's last button, at its lower right corner.
eval "$(xdotool getwindowgeometry --shell "$confirm")"
xdotool mousemove --window "$confirm" $((WIDTH - 45)) $((HEIGHT - 25)) click 1
wait_until '[ -z "$(window_titled_starting "書き込み - ")" ]' 15 || fail "the message was not written"
wait_until '[ -n "$(find "$work/Log" -name "*.dat" -newer "$work/.before-post" 2>/dev/null)" ]' 15 ||
  fail "the thread was not fetched again after writing"
rm -f "$work/.before-post"
sleep 1

if [ -n "$pictures" ]; then
  mkdir -p "$pictures"
  xdotool windowraise "$main"
  sleep 1
  import -window "$main" "$pictures/main-window.png"
  xdotool windowraise "$thread"
  sleep 0.5
  import -window "$thread" "$pictures/thread-view.png"
  say "pictures saved: $pictures/main-window.png, $pictures/thread-view.png and $pictures/writing-window.png"
fi
say "done"
