#!/usr/bin/env bash
# Installs what is missing, builds (preset "dev") and starts the calculator from its program
# directory in the build tree (the executable's directory, which holds the demo files). Without
# a display it runs the calculator on a virtual X server, saves a screenshot, says where, and
# stops it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
cd "$here"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)" --target quorvel
program="$here/build/dev/app/quorvel"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

shot="$here/build/dev/quorvel-screenshot.png"
rm -f "$shot"
echo "No display: starting the calculator on a virtual X server."
xvfb-run -a -s '-screen 0 1024x768x24' bash -c '
  QT_QPA_PLATFORM=xcb "$1" &
  pid=$!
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
