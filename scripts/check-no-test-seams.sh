#!/usr/bin/env bash
# Fails when a program holds any of the layer's test seams: the tests' recorders and helpers
# (platform::testing), the slots a test could fill (platform::seams) or a setter made for tests
# (…ForTest). A build configured without tests (QUORVEL_TESTS=OFF, as the package build is) must
# pass; scripts/build-deb.sh runs this on the program it packages.
#
#   bash scripts/check-no-test-seams.sh PROGRAM
set -euo pipefail
program=${1:?usage: check-no-test-seams.sh PROGRAM}
symbols=$(nm -C "$program")
# A program without its symbol table would pass for the wrong reason.
grep -q ' ShellExecute(' <<<"$symbols" || { echo "$program: no symbol table to check"; exit 1; }
found=$(grep -E 'platform::(testing|seams)::|ForTest\b' <<<"$symbols" || true)
if [ -n "$found" ]; then
  echo "$program holds test seams:"
  echo "$found"
  exit 1
fi
echo "$program: no test seams"
