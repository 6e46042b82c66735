#!/bin/sh
# The program on a real X server, as a user starts it: its window shows and stays, Escape ends
# it with status 0, and it has written its settings on the way out.
#   program-starts.sh PROGRAM
set -u
program=${1:?usage: program-starts.sh PROGRAM}
work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CONFIG_DIRS="$work/xdg" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$program" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" --name '^Mehrwertsteuerberechnung$' | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL: no visible window \"Mehrwertsteuerberechnung\" within 30 s"
    exit 1
fi
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the program ended by itself after showing its window"
    pid=
    exit 1
fi
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers Escape
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: still running 10 s after Escape"
    exit 1
fi
wait "$pid"
status=$?
pid=
if [ "$status" -ne 0 ]; then
    echo "FAIL: exit status $status after Escape"
    exit 1
fi
if [ ! -s "$XDG_CONFIG_HOME/Tellaryn/quorvel.conf" ]; then
    echo "FAIL: no settings written to $XDG_CONFIG_HOME/Tellaryn/quorvel.conf"
    exit 1
fi
echo "window $window shown, Escape ended the program with status 0"
