#!/usr/bin/env python3
"""Turns an uncompressed 24-bit BMP (the 32 x 32 window icon art) into a .ico file
holding that one picture, fully opaque.
Usage: bmp_to_ico.py ICON.bmp OUT.ico"""
import struct
import sys


def fail(message):
    print(f"bmp_to_ico: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 3:
        fail("usage: bmp_to_ico.py ICON.bmp OUT.ico")
    data = open(sys.argv[1], "rb").read()
    if len(data) < 54 or data[:2] != b"BM":
        fail(f"{sys.argv[1]} is not a BMP file")
    offset, = struct.unpack_from("<I", data, 10)
    header_size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if header_size < 40 or bits != 24 or compression != 0 or not 0 < width <= 256 or not 0 < abs(height) <= 256:
        fail(f"{sys.argv[1]}: expected an uncompressed 24-bit picture of at most 256 x 256")
    row = (width * 3 + 3) // 4 * 4
    rows = [data[offset + y * row: offset + (y + 1) * row] for y in range(abs(height))]
    if any(len(r) != row for r in rows):
        fail(f"{sys.argv[1]} is cut short")
    if height < 0:  # an icon's picture is stored bottom-up
        rows.reverse()
    height = abs(height)
    mask_row = (width + 31) // 32 * 4
    image = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 24, 0, 0, 0, 0, 0, 0)
    image += b"".join(rows) + bytes(mask_row * height)  # AND mask all 0: opaque
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 24, len(image), 6 + 16)
    with open(sys.argv[2], "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1) + entry + image)


main()
