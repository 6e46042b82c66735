"""Writes one of the program icon's pixel pictures (res/ProgramIcon.cpp, the 32 x 32 or the 16 x 16
image in 16 colours) as a PNG, so that the icon theme's small sizes are exactly what the program
shows instead of a blurred rendering of the SVG.
    python3 pixel_icon.py PROGRAM_ICON_CPP {kLarge|kSmall} OUT.png"""
import re
import struct
import sys
import zlib

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def rows_of(source, name):
    block = re.search(r"\b%s\[\d+\]\s*=\s*\{(.*?)\};" % name, source, re.S)
    if block is None:
        sys.exit("pixel_icon.py: no picture %s" % name)
    return re.findall(r'"([0-9A-F.]+)"', block.group(1))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def main():
    source_path, name, out_path = sys.argv[1:4]
    with open(source_path, encoding="utf-8") as f:
        rows = rows_of(f.read(), name)
    size = len(rows)
    if any(len(row) != size for row in rows):
        sys.exit("pixel_icon.py: %s is not square" % name)
    raw = b""
    for row in rows:
        raw += b"\0"
        for ch in row:
            raw += bytes((0, 0, 0, 0)) if ch == "." else bytes(PALETTE[int(ch, 16)] + (255,))
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(out_path, "wb") as f:
        f.write(png)


main()
