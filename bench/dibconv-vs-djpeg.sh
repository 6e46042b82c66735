#!/bin/sh
# Runs dibconv and djpeg -bmp (libjpeg-turbo-progs) as whole processes on the same JPEG, one
# after the other, and prints the mean wall time of each.
#   bench/dibconv-vs-djpeg.sh BUILD_DIR [RUNS]
set -eu
build=${1:?usage: dibconv-vs-djpeg.sh BUILD_DIR [RUNS]}
runs=${2:-200}
dibconv="$build/tools/dibconv/dibconv"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A 1920 x 1080 photo-like picture and a 160 x 1100 banner, made by cjpeg from generated PPMs.
python3 - "$work" <<'PY'
import math, random, sys
random.seed(7)
for name, w, h in (("photo", 1920, 1080), ("banner", 160, 1100)):
    rows = bytearray()
    for y in range(h):
        for x in range(w):
            n = random.randrange(24)
            rows += bytes(((128 + int(100 * math.sin(x * 0.01 + y * 0.003)) + n // 2) & 255,
                           (x * 255 // w + n) & 255, (y * 255 // h + (x ^ y) % 32) & 255))
    with open(f"{sys.argv[1]}/{name}.ppm", "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h) + rows)
PY
for name in photo banner; do
    cjpeg -quality 85 "$work/$name.ppm" > "$work/$name.jpg"
done

mean_ms() { # command...: mean wall milliseconds over $runs runs
    start=$(date +%s%N)
    i=0
    while [ $i -lt "$runs" ]; do "$@" > /dev/null; i=$((i + 1)); done
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" -v n="$runs" 'BEGIN { printf "%.3f", (e - s) / n / 1000000 }'
}

printf '%-8s %-22s %10s\n' picture tool "mean ms"
for name in banner photo; do
    "$dibconv" "$work/$name.jpg" "$work/warm.bmp"           # warm the caches once
    djpeg -bmp -outfile "$work/warm2.bmp" "$work/$name.jpg"
    # djpeg leaves the image size and the resolution at 0 where the block carries its own
    # values, so the pixels (after the 54 bytes of headers) are compared apart from the headers.
    if cmp -s "$work/warm.bmp" "$work/warm2.bmp"; then
        same="identical output"
    elif cmp -s -i 54 "$work/warm.bmp" "$work/warm2.bmp"; then
        same="same pixels; header fields differ"
    else
        same="pixels differ"
    fi
    printf '%-8s %-22s %10s\n' "$name" "dibconv" "$(mean_ms "$dibconv" "$work/$name.jpg" "$work/a.bmp")"
    printf '%-8s %-22s %10s\n' "$name" "djpeg -bmp" "$(mean_ms djpeg -bmp -outfile "$work/b.bmp" "$work/$name.jpg")"
    echo "         ($same)"
done
