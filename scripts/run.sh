#!/usr/bin/env bash
# Installs what is missing, builds, and starts the calculator.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/install-deps.sh"
cd "$here"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
echo "Built. The calculator dialog does not exist yet; nothing to start."
