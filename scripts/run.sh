#!/usr/bin/env bash
# Installs what is missing, builds and starts the calculator from its program directory in the
# build tree (the executable's directory, which holds the demo files). Without a display it runs
# the calculator on a virtual X server, saves a screenshot once the first banner change is past,
# says where, and stops it.
#
#   bash scripts/run.sh             build and run with the preset "dev" (build/dev)
#   bash scripts/run.sh BUILD_DIR   build and run in a build directory of your own
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
cd "$here"
if [ $# -gt 0 ]; then
  build=$(mkdir -p "$1" && cd "$1" && pwd)
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"${QUORVEL_JOBS:-$(nproc)}" --target quorvel
else
  build="$here/build/dev"
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j"${QUORVEL_JOBS:-$(nproc)}" --target quorvel
fi
program="$build/app/quorvel"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

shot="$build/quorvel-screenshot.png"
rm -f "$shot"
echo "No display: starting the calculator on a virtual X server."
# The first banner replaces the start-up picture three seconds after the dialog stands: wait
# for its window, then a little longer than that.
xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
  QT_QPA_PLATFORM=xcb "$1" &
  pid=$!
  timeout 20 xdotool search --sync --onlyvisible --pid "$pid" >/dev/null 2>&1 || sleep 2
  sleep 4
  import -window root "$2"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
' run "$program" "$shot"
if [ -s "$shot" ]; then
  echo "Screenshot saved: $shot"
else
  echo "No screenshot was taken." >&2
  exit 1
fi
