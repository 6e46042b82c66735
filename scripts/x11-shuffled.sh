#!/usr/bin/env bash
# Runs every test program that holds tests labelled x11 once more, each whole in one process with
# its tests in random order, on one virtual X server. CTest runs each test in a process of its
# own, which hides state that one test leaves behind for the next; this run shows it.
#   scripts/x11-shuffled.sh [PRESET]   (default "dev"; the preset's build must exist)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-dev}
cd "$here"
# The GoogleTest programs behind the x11 tests, each once, from CTest's own list.
mapfile -t programs < <(ctest --preset "$preset" -L x11 --show-only=json-v1 | python3 -c '
import json, sys
seen = []
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command") or []
    if any(arg.startswith("--gtest_filter=") for arg in command) and command[0] not in seen:
        seen.append(command[0])
print("\n".join(seen))
')
if [ ${#programs[@]} -eq 0 ] || [ -z "${programs[0]}" ]; then
    echo "no x11 test programs found"
    exit 0
fi
status=0
for program in "${programs[@]}"; do
    echo "== $(basename "$program"), shuffled, in one process"
    xvfb-run -a -s '-screen 0 1280x1024x24' "$program" --gtest_shuffle || status=1
done
exit $status
