#!/usr/bin/env bash
# What hostile program files cost `quorvel` at start-up: the program runs headless (offscreen)
# from a copy of its program directory for a few seconds, past the first banner change, and the
# peak resident memory (VmHWM) and the CPU time it used are reported for each case:
#   normal      the demo files as they are
#   sparse-2g   the demo banner list followed by 2 GB of holes (zero bytes)
#   jpeg-9000   a 9000 x 9000 JPEG of a few hundred bytes as the start-up picture and every banner
# Goals: sparse-2g within 100 MB and 1 s of normal; jpeg-9000 about normal (the picture is refused).
#   bash bench/outside-input-cost.sh [program]     (default: build/dev/app/quorvel)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$here/build/dev/app/quorvel}")
seconds=${SECONDS_RUN:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CONFIG_DIRS="$work/xdg" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CONFIG_DIRS"

# A tiny JPEG whose frame header claims 9000 x 9000: an 8 x 8 picture with its size patched.
make_huge_jpeg() {
  python3 - "$1" <<'EOF'
import struct, subprocess, sys
ppm = b"P6\n8 8\n255\n" + bytes([200, 60, 30]) * 64
data = bytearray(subprocess.run(["cjpeg", "-quality", "50"], input=ppm, capture_output=True, check=True).stdout)
sof = data.index(b"\xff\xc0")
struct.pack_into(">HH", data, sof + 5, 9000, 9000)
open(sys.argv[1], "wb").write(data)
EOF
}

setup() { # case -> program directory
  local dir="$work/$1"
  mkdir -p "$dir"
  cp "$program" "$dir/quorvel"
  cp "$here"/demo/*.dat "$here"/demo/*.jpg "$here"/demo/banner1.txt "$dir/"
  case "$1" in
    sparse-2g) truncate -s 2G "$dir/banner1.txt" ;;
    jpeg-9000)
      make_huge_jpeg "$dir/huge.jpg"
      cp "$dir/huge.jpg" "$dir/berechnung13.dat"
      for f in "$dir"/kestrum_*.jpg; do cp "$dir/huge.jpg" "$f"; done
      ;;
  esac
  echo "$dir"
}

measure() { # program directory -> "kB cpu-ms"
  local pid kb ticks
  "$1/quorvel" >/dev/null 2>&1 &
  pid=$!
  sleep "$seconds"
  kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "$kb $((ticks * 1000 / $(getconf CLK_TCK)))"
}

printf '%-10s %12s %10s\n' case peak-kB cpu-ms
for c in normal sparse-2g jpeg-9000; do
  dir=$(setup "$c")
  read -r kb ms < <(measure "$dir")
  printf '%-10s %12s %10s\n' "$c" "$kb" "$ms"
  rm -rf "$dir"
done
