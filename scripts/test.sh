#!/usr/bin/env bash
# Installs what is missing, builds with the given preset (default "dev") and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-dev}
bash "$here/scripts/install-deps.sh"
cd "$here"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
# Tests labelled x11 need a real X server: run them on a virtual one.
ctest --preset "$preset" -LE x11 --output-on-failure -j"$(nproc)"
if ctest --preset "$preset" -N -L x11 | grep -q 'Total Tests: [1-9]'; then
  xvfb-run -a -s '-screen 0 1280x1024x24' ctest --preset "$preset" -L x11 --output-on-failure
fi
