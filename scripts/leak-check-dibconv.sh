#!/bin/sh
# Runs the converter under valgrind over every picture the fixture script makes, the malformed
# ones included: without options, with "index=1 inv invb", and with "index=2" (which follows a
# bitmap array's chain into its end or its loop). The converter refusing a malformed file
# (nonzero status) is expected; a leak or a memory error is not.
#   scripts/leak-check-dibconv.sh BUILD_DIR
set -eu
build=${1:?usage: leak-check-dibconv.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)
dibconv="$build/tools/dibconv/dibconv"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/tests/picture/make_fixtures.py" "$work/in"
# A status of its own, so that valgrind's findings stand apart from the converter's refusals.
vg_status=99
runs=0
bad=0
for input in "$work"/in/*; do
    for options in "" "index=1 inv invb" "index=2"; do
        runs=$((runs + 1))
        log="$work/valgrind.log"
        set +e
        if [ -n "$options" ]; then
            valgrind -q --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
                --error-exitcode=$vg_status --log-file="$log" "$dibconv" -o "$options" "$input" "$work/out.bmp" 2>/dev/null
        else
            valgrind -q --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
                --error-exitcode=$vg_status --log-file="$log" "$dibconv" "$input" "$work/out.bmp" 2>/dev/null
        fi
        status=$?
        set -e
        if [ $status -eq $vg_status ] || [ -s "$log" ]; then
            bad=$((bad + 1))
            echo "FINDING: $(basename "$input") options='$options'"
            cat "$log"
        else
            printf '%-28s %-18s exit %d\n' "$(basename "$input")" "'$options'" $status
        fi
    done
done
echo "$runs runs, $bad with valgrind findings"
[ $bad -eq 0 ]
