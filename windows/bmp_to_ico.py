#!/usr/bin/env python3
"""Turns uncompressed 24-bit BMPs (the window icon art at each size) into one .ico file
holding every picture, fully opaque. A 256 x 256 picture is stored as PNG, as Windows
expects at that size; the smaller ones as bitmaps.
Usage: bmp_to_ico.py ICON.bmp [ICON.bmp ...] OUT.ico"""
import struct
import sys
import zlib


def fail(message):
    print(f"bmp_to_ico: {message}", file=sys.stderr)
    sys.exit(1)


def read_bmp(path):
    """The picture's width, height and rows of BGR bytes, bottom row first, padded to 4."""
    data = open(path, "rb").read()
    if len(data) < 54 or data[:2] != b"BM":
        fail(f"{path} is not a BMP file")
    offset, = struct.unpack_from("<I", data, 10)
    header_size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if header_size < 40 or bits != 24 or compression != 0 or not 0 < width <= 256 or not 0 < abs(height) <= 256:
        fail(f"{path}: expected an uncompressed 24-bit picture of at most 256 x 256")
    row = (width * 3 + 3) // 4 * 4
    rows = [data[offset + y * row: offset + (y + 1) * row] for y in range(abs(height))]
    if any(len(r) != row for r in rows):
        fail(f"{path} is cut short")
    if height < 0:  # an icon's picture is stored bottom-up
        rows.reverse()
    return width, abs(height), rows


def as_bitmap(width, height, rows):
    mask_row = (width + 31) // 32 * 4
    image = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 24, 0, 0, 0, 0, 0, 0)
    return image + b"".join(rows) + bytes(mask_row * height)  # AND mask all 0: opaque


def as_png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b""
    for bgr in reversed(rows):  # PNG runs top-down, in RGB order
        line = bytearray(bgr[:width * 3])
        line[0::3], line[2::3] = line[2::3], line[0::3]
        raw += b"\0" + bytes(line)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        fail("usage: bmp_to_ico.py ICON.bmp [ICON.bmp ...] OUT.ico")
    pictures = sorted((read_bmp(path) for path in sys.argv[1:-1]), key=lambda p: p[0])
    images = [as_png(*p) if p[0] == 256 else as_bitmap(*p) for p in pictures]
    offset = 6 + 16 * len(images)
    entries = b""
    for (width, height, _), image in zip(pictures, images):
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 24, len(image), offset)
        offset += len(image)
    with open(sys.argv[-1], "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(images)) + entries + b"".join(images))


main()
