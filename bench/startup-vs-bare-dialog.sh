#!/usr/bin/env bash
# Start-up of `quorvel` beside a bare Qt dialog with one label, in one run on one virtual X
# server (xcb platform): the time from start to the first painted frame reaching the X server,
# and the peak resident memory (VmHWM) once the window stands. Each program starts RUNS times,
# alternating; the medians are reported, with their ratio (goal: within 1.3).
#   bash bench/startup-vs-bare-dialog.sh [build-dir]     (default: build/bench)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-7}

if [ "${1:-}" = "--inner" ]; then
  build=$2
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # Neither program may touch the real settings.
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CONFIG_DIRS="$work/xdg-system" QT_QPA_PLATFORM=xcb
  mkdir -p "$XDG_CONFIG_HOME"
  probe="$build/bench/libframe_probe.so"

  measure() { # program -> "ms kB"
    local out="$work/frame" pid ms="" kb
    rm -f "$out"
    FRAME_PROBE_OUT="$out" FRAME_PROBE_T0_NS=$(date +%s%N) LD_PRELOAD="$probe" "$1" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do
      [ -s "$out" ] && break
      sleep 0.05
    done
    sleep 1 # let start-up finish its work after the first frame before reading the peak
    kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -s "$out" ] && ms=$(cat "$out")
    echo "${ms:-nan} ${kb:-0}"
  }
  median() { sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

  : >"$work/q" && : >"$work/b"
  measure "$build/bench/bench_bare_dialog" >/dev/null # warm the file cache for both
  measure "$build/app/quorvel" >/dev/null
  for _ in $(seq "$runs"); do
    measure "$build/app/quorvel" >>"$work/q"
    measure "$build/bench/bench_bare_dialog" >>"$work/b"
  done
  qms=$(cut -d' ' -f1 "$work/q" | median); qkb=$(cut -d' ' -f2 "$work/q" | median)
  bms=$(cut -d' ' -f1 "$work/b" | median); bkb=$(cut -d' ' -f2 "$work/b" | median)
  printf '%-22s %14s %16s\n' "program ($runs runs)" "first frame ms" "peak memory kB"
  printf '%-22s %14s %16s\n' quorvel "$qms" "$qkb" bare-dialog "$bms" "$bkb"
  awk -v a="$qms" -v b="$bms" -v c="$qkb" -v d="$bkb" \
    'BEGIN {printf "%-22s %14.2f %16.2f\n", "ratio", a / b, c / d}'
  exit 0
fi

build=$(cd "$here" && mkdir -p "${1:-build/bench}" && cd "${1:-build/bench}" && pwd)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvel bench_bare_dialog frame_probe
xvfb-run -a -s '-screen 0 1280x1024x24' bash "$0" --inner "$build"
