#!/usr/bin/env bash
# Start-up of `quorvel` beside the same main window written plainly on Qt Widgets (same controls,
# texts, sizes, start-up picture, window icon, banner list and settings traffic, no window layer) and beside a
# bare Qt dialog with one label, in one run on one virtual X server (xcb platform): the time from
# start to the first painted frame reaching the X server, and the peak resident memory (VmHWM)
# once the window stands. The programs start RUNS times each, alternating; the medians are
# reported, with the calculator's ratio to the plain window (goal: within 1.05 on both).
#   bash bench/startup-vs-plain-window.sh [build-dir]     (default: build/bench)
# Where the time goes: run either program under `valgrind --tool=callgrind --separate-threads=yes`
# with LD_PRELOAD=<build>/bench/libframe_probe.so and FRAME_PROBE_EXIT=1, which ends it at its
# first frame.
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

  measure() { # program [argument] -> "ms kB"
    local out="$work/frame" pid ms="" kb
    rm -f "$out"
    FRAME_PROBE_OUT="$out" FRAME_PROBE_T0_NS=$(date +%s%N) LD_PRELOAD="$probe" "$@" >/dev/null 2>&1 &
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

  : >"$work/q" && : >"$work/p" && : >"$work/b"
  plain() { measure "$build/bench/bench_plain_dialog" "$build/app"; }
  # Warm the file cache for all three. The calculator writes its settings when it is stopped, so
  # from then on it and the plain window both read that one settings file, as a user's would.
  measure "$build/bench/bench_bare_dialog" >/dev/null
  measure "$build/app/quorvel" >/dev/null
  plain >/dev/null
  for _ in $(seq "$runs"); do
    measure "$build/app/quorvel" >>"$work/q"
    plain >>"$work/p"
    measure "$build/bench/bench_bare_dialog" >>"$work/b"
  done
  col() { cut -d' ' -f"$2" "$work/$1" | median; }
  printf '%-22s %14s %16s\n' "program ($runs runs)" "first frame ms" "peak memory kB"
  printf '%-22s %14s %16s\n' quorvel "$(col q 1)" "$(col q 2)" plain-window "$(col p 1)" "$(col p 2)" \
    bare-dialog "$(col b 1)" "$(col b 2)"
  awk -v a="$(col q 1)" -v b="$(col p 1)" -v c="$(col q 2)" -v d="$(col p 2)" \
    'BEGIN {printf "%-22s %14.2f %16.2f\n", "quorvel / plain", a / b, c / d}'
  exit 0
fi

build=$(cd "$here" && mkdir -p "${1:-build/bench}" && cd "${1:-build/bench}" && pwd)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvel bench_plain_dialog bench_bare_dialog frame_probe
xvfb-run -a -s '-screen 0 1280x1024x24' bash "$0" --inner "$build"
