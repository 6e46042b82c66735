#!/bin/sh
# Makes the PNGs of the program icon for the icon theme's fixed sizes, res/icons/<size>.png. They
# are checked in, so that the build needs no SVG renderer; run this again after changing the icon.
# 16 and 32 are the program's own pixel pictures (res/ProgramIcon.cpp), crisp at those sizes; the
# other sizes are renderings of res/icons/quorvel.svg (needs rsvg-convert, Debian: librsvg2-bin).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
res=$(cd "$here/../../res" && pwd)
python3 "$here/pixel_icon.py" "$res/ProgramIcon.cpp" kSmall "$res/icons/16.png"
python3 "$here/pixel_icon.py" "$res/ProgramIcon.cpp" kLarge "$res/icons/32.png"
for size in 22 24 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" --output "$res/icons/$size.png" "$res/icons/quorvel.svg"
done
