#!/usr/bin/env python3
"""BMP files as ImageMagick writes them load with exactly the pixels ImageMagick
itself decodes from them.

    imagemagick_bmp.py CONVERT KVADREL_STAGES SCRATCH_DIR

For every variant ImageMagick writes (BMP2, BMP3 and BMP headers; 1, 4, 8, 16, 24
and 32 bits; palettes, RLE8, bit fields, alpha) and two sizes, the script makes a
picture, has `convert` write it, checks the header says the variant it claims, reads
the pixels back with `convert FILE rgb:-` and compares every one of them with what
`kvadrel-stages pixels` prints. ImageMagick writes no top-down rows; those files are
made here by turning a BMP3 file's rows over. Exit status 0 when all agree.

Channels narrower than 8 bits (the 16-bit files) are compared at the file's own
precision: both readers must find the same stored value. Their 8-bit widenings
differ on purpose: ours rounds to nearest (5 bits: 3 -> 25, 4 bits: 15 -> 255),
ImageMagick repeats the bits for 5 and 6 (3 -> 24) and shifts 4 bits (15 -> 240).
"""
import os
import struct
import subprocess
import sys

# (name, convert options, output format, expected (header size, bits, compression)
# [, bits of red, green and blue when narrower than 8])
VARIANTS = [
    ("bmp2-rgb24", [], "BMP2", (12, 24, 0)),
    ("bmp2-pal8", ["-colors", "200", "-type", "Palette"], "BMP2", (12, 8, 0)),
    ("bmp2-pal4", ["-colors", "12", "-type", "Palette"], "BMP2", (12, 4, 0)),
    ("bmp2-pal1", ["-monochrome"], "BMP2", (12, 1, 0)),
    ("bmp3-rgb24", [], "BMP3", (40, 24, 0)),
    ("bmp3-rgba32", ["-alpha", "set", "-define", "bmp3:alpha=true"], "BMP3", (40, 32, 0)),
    ("bmp3-pal8", ["-colors", "200", "-type", "Palette", "-compress", "None"], "BMP3", (40, 8, 0)),
    ("bmp3-pal8-rle", ["-colors", "200", "-type", "Palette", "-compress", "RLE"], "BMP3", (40, 8, 1)),
    ("bmp3-pal4", ["-colors", "12", "-type", "Palette"], "BMP3", (40, 4, 0)),
    ("bmp3-pal1", ["-monochrome"], "BMP3", (40, 1, 0)),
    ("bmp3-gray-rle", ["-colorspace", "Gray", "-type", "Palette"], "BMP3", (40, 8, 1)),
    ("bmp-rgb24", [], "BMP", (124, 24, 0)),
    ("bmp-rgba32", ["-alpha", "set", "-channel", "A", "-evaluate", "set", "40%", "+channel"], "BMP", (124, 32, 3)),
    ("bmp-rgb565", ["-define", "bmp:subtype=RGB565"], "BMP", (124, 16, 3), (5, 6, 5)),
    ("bmp-rgb555", ["-define", "bmp:subtype=RGB555"], "BMP", (124, 16, 3), (5, 5, 5)),
    ("bmp-argb4444", ["-alpha", "set", "-define", "bmp:subtype=ARGB4444"], "BMP", (124, 16, 3), (4, 4, 4)),
    ("bmp-argb1555", ["-alpha", "set", "-define", "bmp:subtype=ARGB1555"], "BMP", (124, 16, 3), (5, 5, 5)),
    ("bmp-pal8-rle", ["-colors", "200", "-type", "Palette"], "BMP", (124, 8, 1)),
    ("bmp-pal8", ["-colors", "200", "-type", "Palette", "-compress", "None"], "BMP", (124, 8, 0)),
    ("bmp-pal4", ["-colors", "12", "-type", "Palette"], "BMP", (124, 4, 0)),
    ("bmp-pal1", ["-monochrome"], "BMP", (108, 1, 0)),
]
# Written broken: ImageMagick 6 marks a BMP3 16-bit file as bit fields but stores no
# masks (it reads the file back as black itself). Such a file must be refused.
REFUSED = [
    ("bmp3-rgb565", ["-define", "bmp:subtype=RGB565"], "BMP3", (40, 16, 3)),
]
SIZES = [(30, 71), (29, 22)]  # the stage image's size; an odd width with padding at every depth
# ImageMagick's RLE8 rows run on into the row padding (to the next multiple of 4
# pixels), which the reader allows and no further: widths leaving every amount of
# padding, RLE variants only.
RLE_SIZES = [(31, 9), (32, 5), (257, 3)]
OUTSIDE = 4294967295


def picture(w, h):
    """A P6 picture with many colours: gradients, a stripe of greys, single odd pixels."""
    out = bytearray()
    for y in range(h):
        for x in range(w):
            r, g, b = (x * 255 // max(w - 1, 1), y * 255 // max(h - 1, 1), (x * 37 + y * 91) % 256)
            if y % 7 == 3:
                r = g = b = (x * 9) % 256
            out += bytes([r, g, b])
    out[0:3] = bytes([255, 255, 0])
    return b"P6\n%d %d\n255\n" % (w, h) + bytes(out)


def header(data):
    size = struct.unpack_from("<I", data, 14)[0]
    if size == 12:
        w, h, _, bits = struct.unpack_from("<HHHH", data, 18)
        return size, w, h, bits, 0
    w, h, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    return size, w, h, bits, compression


def top_down(data):
    """The same picture with its rows stored top-down and its height negated."""
    size, w, h, bits, compression = header(data)
    assert size == 40 and compression == 0 and h > 0
    offset = struct.unpack_from("<I", data, 10)[0]
    row = (w * bits + 31) // 32 * 4
    rows = [data[offset + i * row: offset + (i + 1) * row] for i in range(h)]
    return data[:22] + struct.pack("<i", -h) + data[26:offset] + b"".join(reversed(rows)) + data[offset + h * row:]


def imagemagick_pixels(convert, path, w, h):
    raw = subprocess.run([convert, path, "-alpha", "off", "-depth", "8", "rgb:-"], check=True,
                         stdout=subprocess.PIPE).stdout
    if len(raw) != w * h * 3:
        raise RuntimeError("convert gave %d bytes for %d x %d pixels" % (len(raw), w, h))
    return [[raw[3 * (y * w + x)] | raw[3 * (y * w + x) + 1] << 8 | raw[3 * (y * w + x) + 2] << 16
             for x in range(w)] for y in range(h)]


def our_pixels(tool, path):
    run = subprocess.run([tool, "pixels", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        return None, run.stderr.strip()
    lines = run.stdout.splitlines()
    _, w, h = lines[0].split()
    return (int(w), int(h), [[int(v) for v in line.split()] for line in lines[1:]]), ""


def stored(value, channels, ours):
    """The stored channel values behind an 8-bit reading (0xBBGGRR)."""
    out = []
    for i, n in enumerate(channels):
        c = value >> (8 * i) & 255
        out.append((c * ((1 << n) - 1) + 127) // 255 if ours else c >> (8 - n))
    return out


def check(convert, tool, path, w, h, channels):
    """The differences between the two readings, as a list of messages."""
    ours, error = our_pixels(tool, path)
    if ours is None:
        return ["refused: " + error]
    ow, oh, grid = ours
    if (ow, oh) != (w, h):
        return ["size %d x %d, ImageMagick says %d x %d" % (ow, oh, w, h)]
    theirs = imagemagick_pixels(convert, path, w, h)
    problems = []
    for y in range(71):
        for x in range(30):
            want = theirs[y][x] if x < w and y < h else OUTSIDE
            if channels and want != OUTSIDE:
                same = stored(grid[y][x], channels, True) == stored(want, channels, False)
            else:
                same = grid[y][x] == want
            if not same:
                problems.append("pixel (%d, %d) is %06x, ImageMagick reads %06x" % (x, y, grid[y][x], want))
    return problems


def main():
    convert, tool, scratch = sys.argv[1:4]
    os.makedirs(scratch, exist_ok=True)
    failures = 0
    checked = 0
    rle_variants = [v for v in VARIANTS if v[3][2] == 1]
    for (w, h), variants in [(size, VARIANTS + REFUSED) for size in SIZES] + [(size, rle_variants) for size in RLE_SIZES]:
        source = os.path.join(scratch, "source-%dx%d.ppm" % (w, h))
        with open(source, "wb") as f:
            f.write(picture(w, h))
        for variant in variants:
            name, options, fmt, expected = variant[:4]
            channels = variant[4] if len(variant) > 4 else None
            path = os.path.join(scratch, "%s-%dx%d.bmp" % (name, w, h))
            subprocess.run([convert, source] + options + [fmt + ":" + path], check=True)
            with open(path, "rb") as f:
                data = f.read()
            size, hw, hh, bits, compression = header(data)
            if (size, bits, compression) != expected or (hw, abs(hh)) != (w, h):
                print("FAIL %s: ImageMagick wrote header %d, %d bits, compression %d, %d x %d instead of %s"
                      % (path, size, bits, compression, hw, hh, expected))
                failures += 1
                continue
            files = [path]
            if fmt == "BMP3" and compression == 0 and variant in VARIANTS:
                flipped = path.replace(".bmp", "-topdown.bmp")
                with open(flipped, "wb") as f:
                    f.write(top_down(data))
                files.append(flipped)
            for p in files:
                checked += 1
                if variant in REFUSED:
                    ours, error = our_pixels(tool, p)
                    problems = [] if ours is None and error else ["loaded, though the file is broken"]
                else:
                    problems = check(convert, tool, p, w, h, channels)
                if problems:
                    failures += 1
                    print("FAIL %s: %d differences" % (p, len(problems)))
                    for line in problems[:5]:
                        print("  " + line)
                else:
                    print("ok   %s" % os.path.basename(p))
    print("%d files checked, %d failed" % (checked, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
