#!/usr/bin/env python3
"""Writes small BMP and JPEG files of every kind the picture code reads into a directory.

They serve as seeds for the fuzz targets (fuzz/make_corpus.py) and as input for the converter's
leak check (scripts: valgrind over dibconv). JPEG files come from cjpeg (libjpeg-turbo-progs),
the CMYK one from ImageMagick's convert.
Usage: make_fixtures.py OUTDIR
"""
import os
import struct
import subprocess
import sys


def file_header(offset, total):
    return b"BM" + struct.pack("<IHHI", total, 0, 0, offset)


def info_header(width, height, bits, compression=0, colors=0, size=40, planes=1):
    h = struct.pack("<IiiHHIIiiII", size, width, height, planes, bits, compression, 0, 2835, 2835, colors, 0)
    return (h + b"\0" * size)[:size]


def bmp(width, height, bits, pixels, palette=b"", compression=0, colors=0, masks=b"", size=40):
    head = info_header(width, height, bits, compression, colors, size)
    offset = 14 + len(head) + len(masks) + len(palette)
    return file_header(offset, offset + len(pixels)) + head + masks + palette + pixels


def stride(width, bits):
    return (width * bits + 31) // 32 * 4


def grey_palette(n):
    return b"".join(bytes((i * 255 // max(n - 1, 1),) * 3 + (0,)) for i in range(n))


def rows(width, height, bits, value):
    out = bytearray()
    for y in range(height):
        row = bytearray(stride(width, bits))
        for x in range(width * bits // 8):
            row[x] = value(x, y) & 0xFF
        out += row
    return bytes(out)


def rle8(width, height):
    out = bytearray()
    for y in range(height):
        out += bytes((width // 2, y & 0xFF))            # a run
        rest = width - width // 2
        if rest >= 3:
            out += bytes((0, rest)) + bytes(range(rest)) + (b"\0" if rest % 2 else b"")
        out += b"\0\0"
    return bytes(out + b"\0\1")


def rle4(width, height):
    out = bytearray()
    for y in range(height):
        out += bytes((width, 0x12 + y % 4))
        out += b"\0\0"
    out += b"\0\2\1\0"                                  # a delta at the end
    return bytes(out + b"\0\1")


def core(width, height, bits, pixels, palette3=b""):
    offset = 14 + 12 + len(palette3)
    head = struct.pack("<IHHHH", 12, width, height, 1, bits)
    return file_header(offset, offset + len(pixels)) + head + palette3 + pixels


def array(elements):
    out = bytearray()
    for i, element in enumerate(elements):
        here = len(out)
        nxt = here + 14 + len(element) if i + 1 < len(elements) else 0
        out += b"BA" + struct.pack("<IIHH", 14, nxt, 0, 0)
        e = bytearray(element)
        struct.pack_into("<I", e, 10, struct.unpack_from("<I", e, 10)[0] + here + 14)
        out += e
    return bytes(out)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {
        "mono.bmp": bmp(13, 5, 1, rows(13, 5, 1, lambda x, y: 0xA5 ^ y), b"\0\0\0\0\xff\xff\xff\0"),
        "four.bmp": bmp(9, 4, 4, rows(9, 4, 4, lambda x, y: x * 17 + y), grey_palette(16)),
        "eight.bmp": bmp(7, 3, 8, rows(7, 3, 8, lambda x, y: x * 30 + y), grey_palette(256)),
        "eight-short-table.bmp": bmp(7, 3, 8, rows(7, 3, 8, lambda x, y: x % 16), grey_palette(16), colors=16),
        "rgb555.bmp": bmp(5, 3, 16, rows(5, 3, 16, lambda x, y: x * 7 + y)),
        "rgb565.bmp": bmp(5, 3, 16, rows(5, 3, 16, lambda x, y: x * 5 + y), compression=3,
                          masks=struct.pack("<III", 0xF800, 0x07E0, 0x001F)),
        "bgr24.bmp": bmp(6, 4, 24, rows(6, 4, 24, lambda x, y: x * 11 + y * 3)),
        "bgrx32.bmp": bmp(3, 2, 32, rows(3, 2, 32, lambda x, y: x * 40 + y)),
        "top-down.bmp": bmp(4, -3, 24, rows(4, 3, 24, lambda x, y: y * 80)),
        "rle8.bmp": bmp(10, 4, 8, rle8(10, 4), grey_palette(256), compression=1),
        "rle4.bmp": bmp(9, 3, 4, rle4(9, 3), grey_palette(16), compression=2),
        "core8.bmp": core(5, 2, 8, rows(5, 2, 8, lambda x, y: x + y), bytes(range(256)) * 3),
        "core24.bmp": core(3, 3, 24, rows(3, 3, 24, lambda x, y: x * 60 + y)),
        "os2-64.bmp": bmp(6, 2, 8, rows(6, 2, 8, lambda x, y: x), grey_palette(256), size=64),
        "array.bmp": array([bmp(2, 2, 1, rows(2, 2, 1, lambda x, y: 0x80), b"\0\0\0\0\xff\xff\xff\0"),
                            bmp(3, 1, 24, rows(3, 1, 24, lambda x, y: 0x55))]),
    }
    # Malformed files: each must be refused or read within its buffers, and free what it took.
    good24 = files["bgr24.bmp"]
    rle8_bad = bytes((200, 1)) + b"\0\2\xff\xff" + bytes((0, 9)) + bytes(range(9)) + b"\0\0" * 9 + bytes((0, 40, 1))
    rle4_cut = rle4(9, 3)[:7]
    array_loop = bytearray(files["array.bmp"])
    second = array_loop.index(b"BA", 2)
    array_loop[second + 6:second + 10] = struct.pack("<I", 1)  # the second element points back
    files.update({
        "bad-cut-header.bmp": good24[:20],
        "bad-planes.bmp": file_header(54, 58) + info_header(1, 1, 24, planes=2) + b"\0" * 4,
        "bad-bit-count.bmp": bmp(2, 2, 7, b"\0" * 16),
        "bad-zero-width.bmp": bmp(0, 2, 24, b""),
        "bad-negative-width.bmp": bmp(-5, 2, 24, b"\0" * 32),
        "bad-huge.bmp": bmp(65535, 65535, 24, b"\0" * 64),
        "bad-overflow.bmp": bmp(0x7FFFFFFF, 0x7FFFFFFF, 32, b"\0" * 64),
        # Sizes that wrap in 32 bits to a small block (exactly 4 GiB; 4 GiB + 32 KiB), and the
        # largest 1-bit picture, which cannot wrap but is above the block limit.
        "bad-wrap-32bit.bmp": bmp(32768, -32768, 32, b"\0" * 64),
        "bad-wrap-24bit.bmp": bmp(32768, -43691, 24, b"\0" * 64),
        "bad-largest-1bit.bmp": bmp(65535, -65535, 1, b"\0" * 64, b"\0\0\0\0\xff\xff\xff\0"),
        "bad-short-bits.bmp": good24[:-20],
        "bad-compression.bmp": bmp(4, 4, 8, b"\0" * 16, grey_palette(256), compression=9),
        "bad-rle8-overrun.bmp": bmp(10, 4, 8, rle8_bad, grey_palette(256), compression=1),
        "bad-rle4-cut.bmp": bmp(9, 3, 4, rle4_cut, grey_palette(16), compression=2),
        "bad-rle-top-down.bmp": bmp(10, -4, 8, rle8(10, 4), grey_palette(256), compression=1),
        "bad-bits-offset.bmp": good24[:10] + struct.pack("<I", 0xFFFFFFF0) + good24[14:],
        "bad-array-loop.bmp": bytes(array_loop),
    })
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

    # JPEG files from PPM/PGM pictures through cjpeg.
    def pnm(name, magic, width, height, channels):
        body = bytes(((x * 5 + y * 3 + c * 70) & 0xFF) for y in range(height) for x in range(width)
                     for c in range(channels))
        path = os.path.join(out, name)
        with open(path, "wb") as f:
            f.write(b"%s\n%d %d\n255\n" % (magic, width, height) + body)
        return path

    ppm = pnm("colour.ppm", b"P6", 37, 21, 3)
    pgm = pnm("grey.pgm", b"P5", 19, 33, 1)
    jobs = [("colour.jpg", [], ppm), ("colour-progressive.jpg", ["-progressive"], ppm),
            ("colour-444.jpg", ["-sample", "1x1"], ppm), ("grey.jpg", [], pgm),
            ("restart.jpg", ["-restart", "1"], ppm), ("restart-blocks.jpg", ["-restart", "2B"], ppm),
            ("arith.jpg", ["-arithmetic"], ppm), ("rgb.jpg", ["-rgb"], ppm),
            ("grey-progressive.jpg", ["-progressive"], pgm)]
    for name, args, src in jobs:
        with open(os.path.join(out, name), "wb") as f:
            subprocess.run(["cjpeg", "-quality", "85"] + args + [src], stdout=f, check=True)
    # Four components (Adobe CMYK), which the loader refuses: cjpeg cannot write them.
    subprocess.run(["convert", ppm, "-colorspace", "CMYK", "-quality", "85", os.path.join(out, "cmyk.jpg")],
                   check=True)
    os.remove(ppm)
    os.remove(pgm)

    # Malformed JPEG files: cut inside the header, cut inside the scan, two scans where the
    # header promised one, and bytes that are no JPEG at all.
    with open(os.path.join(out, "colour.jpg"), "rb") as f:
        colour = f.read()
    sos = colour.index(b"\xff\xda")
    broken = {
        "bad-header-only.jpg": colour[:20],
        "bad-half-scan.jpg": colour[:len(colour) // 2],
        "bad-two-scans.jpg": colour[:-2] + colour[sos:],
        "bad-not-jpeg.jpg": bytes((i * 37 + 11) & 0xFF for i in range(300)),
        "bad-empty.jpg": b"",
        # The header of a 12-bit picture (frame type 1, precision 12): this libjpeg decodes 8 bits only.
        "bad-12bit.jpg": colour.replace(b"\xff\xc0", b"\xff\xc1", 1)[:colour.index(b"\xff\xc0") + 4] + b"\x0c" +
                         colour[colour.index(b"\xff\xc0") + 5:],
    }
    for name, data in broken.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
