#!/bin/bash
# Builds the Debian package, unpacks it into a scratch root and starts the
# unpacked launcher from an unrelated folder, the way a desktop would: the
# main window shows, the user's data folder holds the icons, and a second
# start keeps that folder as it is. Needs a display (ctest runs under Xvfb).
#   package-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no display; run under xvfb-run"; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The package, from what the build already made.
cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack could not make the package"; }
deb=$(ls "$scratch"/package/kestrune_*.deb)
root=$scratch/root
dpkg -x "$deb" "$root"
launcher=$root/usr/bin/kestrune
program=$root/usr/lib/kestrune/kestrune

# Every library the program links must come from a package the control file names.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
libraries=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
[ -n "$libraries" ] || fail "the installed program links no shared library"
depends_names=$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')
# The library of the program's own architecture: another architecture's copy
# (such as the 32-bit C library) may be installed under the same name.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -dumpmachine)
for library in $libraries; do
  owner=$(dpkg -S "*/$multiarch/$library" | grep -v '^diversion' | sed -n '1s/:.*//p')
  grep -qxF -- "$owner" <<<"$depends_names" ||
    fail "$library comes from package '$owner', which Depends does not name"
done

# A desktop without a Japanese font shows every character as a box.
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "fonts-noto-cjk | fonts-ipafont-gothic" ] ||
  fail "the package recommends '$recommends' instead of a Japanese font"

desktop=$root/usr/share/applications/kestrune.desktop
desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
grep -qx 'Exec=kestrune' "$desktop" || fail "the desktop entry does not start the launcher"
grep -qx 'Icon=kestrune' "$desktop" || fail "the desktop entry does not name the program icon"
[ "$(head -c 4 "$root/usr/share/icons/hicolor/48x48/apps/kestrune.png" | tail -c 3)" = PNG ] ||
  fail "the 48x48 program icon is not a PNG file"

# Nothing here may reach an outside host: the menu server is loopback, on a
# port where nothing listens (the program asks for nothing at start-up anyway).
port=1
! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || fail "something listens on port $port"
export KESTRUNE_MENU_HOST=127.0.0.1 KESTRUNE_HTTP_PORT=$port
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/data
data=$XDG_DATA_HOME/kestrune
mkdir -p "$HOME" "$scratch/elsewhere"
cd "$scratch/elsewhere"

title="板＆スレッドリスト - Kestrune"
# Starts the launcher with the given arguments and waits for the main window.
start_and_wait() {
  "$launcher" "$@" &
  local pid=$!
  pids+=("$pid")
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)) && kill -0 "$pid" 2>/dev/null; do
    for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [ "$(xdotool getwindowname "$window")" = "$title" ] && return 0
    done
    sleep 0.2
  done
  fail "no main window from the launcher started with: $*"
}
stop() { kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true; }

# First start: the folder is made, the icons put in, the arguments passed on.
start_and_wait -l
stop
for icon in renewal.ico tab.ico write.ico; do
  cmp -s "$data/icons/$icon" "$root/usr/share/kestrune/icons/$icon" || fail "$icon is not in $data/icons"
done
[ -f "$data/kestrune.log" ] || fail "the program did not run in $data with -l"
# The reader's files are the user's alone: the data folder and the log.
[ "$(stat -c %a "$data")" = 700 ] || fail "the data folder is not the user's alone: $(stat -c %a "$data")"
[ "$(stat -c %a "$data/kestrune.log")" = 600 ] || fail "the log is not the user's alone"
[ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the program wrote into the folder it was started from"

# Second start: the folder is used as it is; only a missing icon is put back.
echo kept >"$data/kept.txt"
cp "$data/icons/renewal.ico" "$data/icons/tab.ico"
rm "$data/icons/write.ico"
start_and_wait
stop
[ "$(cat "$data/kept.txt")" = kept ] || fail "the second start did not keep the data folder"
cmp -s "$data/icons/tab.ico" "$data/icons/renewal.ico" || fail "the second start replaced a user's icon"
cmp -s "$data/icons/write.ico" "$root/usr/share/kestrune/icons/write.ico" || fail "write.ico was not put back"

# Without XDG_DATA_HOME the folder is below HOME.
unset XDG_DATA_HOME
start_and_wait
stop
[ -f "$HOME/.local/share/kestrune/icons/write.ico" ] || fail "no data folder in $HOME/.local/share"

# A data folder that cannot be made is refused with a message.
touch "$scratch/a-file"
if XDG_DATA_HOME=$scratch/a-file "$launcher" 2>"$scratch/refused.txt"; then
  fail "the launcher started without a data folder"
fi
grep -q "cannot make the data folder $scratch/a-file/kestrune" "$scratch/refused.txt" ||
  fail "no clear message for a folder that cannot be made: $(cat "$scratch/refused.txt")"
echo "package test passed"
