#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/.

    tests/fuzz/make_seeds.py [--stage-file bmp/面データ.bmp] [--stage-text bmp/面データ.txt]

bmp_read: one small picture in every BMP variant the reader knows, and the committed
stage file. stage_session:
sessions of events (see fuzz_stage_session.cpp for the input format), on the
committed stage file and on the fuzzer's own stage set. stage_text: stage texts.
replay_events: the committed replays of docs/shots and hand-written lines.
The output is committed; run this again after changing an input format.
"""
import argparse
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(HERE, "corpus")

# A 5 x 3 picture (odd width: every depth needs row padding), (r, g, b) top row first.
PICTURE = [
    [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)],
    [(16, 32, 48), (255, 255, 0), (0, 255, 255), (255, 0, 255), (128, 128, 128)],
    [(0, 0, 0), (0, 0, 0), (255, 255, 255), (1, 2, 3), (200, 100, 50)],
]
W, H = 5, 3


def palette_of(picture, size):
    colours = []
    for row in picture:
        for c in row:
            if c not in colours:
                colours.append(c)
    colours = colours[:size]
    while len(colours) < size:
        colours.append((0, 0, 0))
    return colours


def nearest(colours, c):
    return min(range(len(colours)), key=lambda i: sum((a - b) ** 2 for a, b in zip(colours[i], c)))


def pad(row):
    return row + b"\0" * (-len(row) % 4)


def file_header(rest_size, offset):
    return b"BM" + struct.pack("<IHHI", 14 + rest_size, 0, 0, offset)


def info_header(size, width, height, bits, compression=0, image_size=0, used=0, masks=None):
    h = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, image_size, 2835, 2835, used, 0)
    if size > 40:
        m = list(masks or (0, 0, 0, 0)) + [0] * 4
        h += struct.pack("<IIII", *m[:4])
        if size > 56:
            h += b"sRGB" + b"\0" * (size - 56 - 4)  # colour space type, endpoints, gammas, ...
        h = h[:size]
    return h


def bitmap(header, extra, pixels):
    offset = 14 + len(header) + len(extra)
    return file_header(len(header) + len(extra) + len(pixels), offset) + header + extra + pixels


def rows_bottom_up(picture, top_down=False):
    return picture if top_down else list(reversed(picture))


def pack_indices(indices, bits):
    out, acc, n = bytearray(), 0, 0
    for i in indices:
        acc = acc << bits | i
        n += bits
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def paletted(bits, used=0, core=False, top_down=False):
    count = used or (1 << bits)
    colours = palette_of(PICTURE, count)
    entry = (lambda c: bytes([c[2], c[1], c[0]])) if core else (lambda c: bytes([c[2], c[1], c[0], 0]))
    pal = b"".join(entry(c) for c in colours)
    data = b"".join(pad(pack_indices([nearest(colours, c) for c in row], bits))
                    for row in rows_bottom_up(PICTURE, top_down))
    if core:
        header = struct.pack("<IHHHH", 12, W, H, 1, bits)
    else:
        header = info_header(40, W, -H if top_down else H, bits, 0, len(data), used)
    return bitmap(header, pal, data)


def truecolour(bits, header_size=40, masks=None, compression=0, top_down=False, core=False):
    def word(c):
        r, g, b = c
        if masks is None:
            if bits == 24:
                return bytes([b, g, r])
            if bits == 32:
                return bytes([b, g, r, 0])
            return struct.pack("<H", (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)
        v = 0
        for channel, mask in zip((r, g, b), masks[:3]):
            shift = (mask & -mask).bit_length() - 1
            width = bin(mask).count("1")
            v |= (channel >> (8 - width)) << shift
        if len(masks) > 3 and masks[3]:
            v |= masks[3]  # opaque
        return struct.pack("<I" if bits == 32 else "<H", v)

    data = b"".join(pad(b"".join(word(c) for c in row)) for row in rows_bottom_up(PICTURE, top_down))
    if core:
        return bitmap(struct.pack("<IHHHH", 12, W, H, 1, bits), b"", data)
    extra = b""
    if masks is not None and header_size == 40:
        extra = struct.pack("<" + "I" * (4 if compression == 6 else 3), *masks[: 4 if compression == 6 else 3])
    header = info_header(header_size, W, -H if top_down else H, bits, compression, len(data), 0, masks)
    return bitmap(header, extra, data)


def rle(bits):
    """RLE8 or RLE4 with a run, an absolute stretch, a jump and both end marks."""
    colours = palette_of(PICTURE, 16 if bits == 4 else 256)
    pal = b"".join(bytes([c[2], c[1], c[0], 0]) for c in colours)
    rows = [[nearest(colours, c) for c in row] for row in rows_bottom_up(PICTURE)]
    out = bytearray()
    # Bottom row: a run of 2, then an absolute stretch of 3.
    r = rows[0]
    if bits == 8:
        out += bytes([2, r[0], 0, 3, r[2], r[3], r[4], 0])
    else:
        out += bytes([2, r[0] << 4 | r[0], 0, 3, r[2] << 4 | r[3], r[4] << 4])
    out += b"\0\0"  # end of row
    # Middle row: one pixel, then jump 2 right, 1 up: the rest stays black.
    out += bytes([1, rows[1][0] << (4 if bits == 4 else 0), 0, 2, 2, 1])
    out += bytes([2, rows[2][3] << 4 | rows[2][4] if bits == 4 else rows[2][3]])
    out += b"\0\1"  # end of picture
    header = info_header(40, W, H, bits, 1 if bits == 8 else 2, len(out), len(colours))
    return bitmap(header, pal, bytes(out))


def rle_padded(bits):
    """RLE rows that run on to the end of their padded stored width, as ImageMagick
    writes RLE8 (here 5 pixels run to 8, in RLE8 and RLE4): the reader drops the extra pixels."""
    colours = palette_of(PICTURE, 16 if bits == 4 else 256)
    pal = b"".join(bytes([c[2], c[1], c[0], 0]) for c in colours)
    out = bytearray()
    for row in rows_bottom_up(PICTURE):
        r = [nearest(colours, c) for c in row] + [0, 0, 0]
        if bits == 8:
            out += bytes([0, 8]) + bytes(r)  # one stretch of the 8 stored pixels
        else:
            out += bytes([0, 8] + [r[i] << 4 | r[i + 1] for i in range(0, 8, 2)])
        out += b"\0\0"
    out += b"\0\1"
    header = info_header(40, W, H, bits, 1 if bits == 8 else 2, len(out), len(colours))
    return bitmap(header, pal, bytes(out))


def rle_refused(marks):
    """A 30 x 1 RLE8 picture of two colours with the given RLE data: refused."""
    pal = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    return bitmap(info_header(40, 30, 1, 8, 1, len(marks), 2), pal, bytes(marks))


def write(folder, name, data):
    os.makedirs(os.path.join(OUT, folder), exist_ok=True)
    with open(os.path.join(OUT, folder, name), "wb") as f:
        f.write(data)


def bmp_seeds():
    rgb565 = (0xF800, 0x07E0, 0x001F)
    write("bmp_read", "rgb24.bmp", truecolour(24))
    write("bmp_read", "rgb24-topdown.bmp", truecolour(24, top_down=True))
    write("bmp_read", "rgb32.bmp", truecolour(32))
    write("bmp_read", "rgb32-bitfields-xbgr.bmp", truecolour(32, masks=(0x000000FF, 0x0000FF00, 0x00FF0000), compression=3))
    write("bmp_read", "rgba32-alphabitfields.bmp",
          truecolour(32, masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000), compression=6))
    write("bmp_read", "rgb16-555.bmp", truecolour(16))
    write("bmp_read", "rgb16-565.bmp", truecolour(16, masks=rgb565, compression=3))
    write("bmp_read", "rgb16-565-v2.bmp", truecolour(16, header_size=52, masks=rgb565, compression=3))
    write("bmp_read", "rgba16-4444-v3.bmp",
          truecolour(16, header_size=56, masks=(0x0F00, 0x00F0, 0x000F, 0xF000), compression=3))
    write("bmp_read", "rgb32-v4.bmp",
          truecolour(32, header_size=108, masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0), compression=3))
    write("bmp_read", "rgb16-565-v5.bmp", truecolour(16, header_size=124, masks=rgb565, compression=3))
    write("bmp_read", "rgb24-v5-topdown.bmp", truecolour(24, header_size=124, top_down=True))
    write("bmp_read", "rgb24-os2.bmp", truecolour(24, core=True))
    write("bmp_read", "pal1.bmp", paletted(1))
    write("bmp_read", "pal2.bmp", paletted(2))
    write("bmp_read", "pal4.bmp", paletted(4))
    write("bmp_read", "pal8.bmp", paletted(8))
    write("bmp_read", "pal8-used9.bmp", paletted(8, used=9))
    write("bmp_read", "pal8-topdown.bmp", paletted(8, top_down=True))
    write("bmp_read", "pal8-os2.bmp", paletted(8, core=True))
    write("bmp_read", "pal4-os2.bmp", paletted(4, core=True))
    write("bmp_read", "rle8.bmp", rle(8))
    write("bmp_read", "rle4.bmp", rle(4))
    write("bmp_read", "rle8-padded-rows.bmp", rle_padded(8))
    write("bmp_read", "rle4-padded-rows.bmp", rle_padded(4))
    # 10,200 pixels on a 30-pixel row; one pixel past the padding; a jump to nowhere.
    write("bmp_read", "rle8-flooded-row.bmp", rle_refused([255, 1] * 40 + [0, 1]))
    write("bmp_read", "rle8-past-padding.bmp", rle_refused([33, 1, 0, 1]))
    write("bmp_read", "rle8-still-jump.bmp", rle_refused([30, 1, 0, 2, 0, 0, 0, 1]))


# Events of fuzz_stage_session, three bytes each.
def move(x, y):
    return bytes([(x >> 8) << 4 | (y >> 8) << 6, x & 255, y & 255])


def press(x, y, button=0):  # 0 left, 1 right, 2 middle
    return bytes([(2 + button) | (x >> 8) << 4 | (y >> 8) << 6, x & 255, y & 255])


def dblclick(x, y):
    return bytes([5 | (x >> 8) << 4 | (y >> 8) << 6, x & 255, y & 255])


def press_cell(gx, gy, button=0):
    return bytes([6 | button << 4, gx, gy])


def move_cell(gx, gy):
    return bytes([7, gx, gy])


def pick(k):
    return bytes([8, k, 10])


def menu(n):  # 0 hint, 1 reset, 2 stage select, 3 title, 4 upper editor, 5 lower editor
    return bytes([10, n, 10])


def title(item, choice=0):
    return bytes([12, item - 1, choice])


OPEN = {"cancel": 0, "stages": 1, "saved": 2, "other": 3, "topdown": 4, "truncated": 5, "text": 6,
        "empty": 7, "small": 8, "offset": 9, "palette": 10, "folder": 11, "missing": 12}
SAVE = {"cancel": 0, "saved": 1, "folder": 2, "nowhere": 3, "underfile": 4}

PLAY = (menu(0) + menu(0) + press_cell(6, 9) + press_cell(6, 9)  # two hints, one piece lifted and put back: clear
        + menu(0) + pick(18) + move_cell(5, 5) + press_cell(5, 5) + move_cell(8, 8) + press_cell(8, 8)
        + press_cell(5, 5, 1) + press_cell(8, 8) + press_cell(8, 8) + pick(1) + move_cell(3, 12) + press_cell(3, 12)
        + press(100, 100, 2) + menu(1) + pick(16) + press_cell(2, 3) + press_cell(13, 14))
SELECT = (menu(2) + move(100, 100) + move(300, 250) + press(300, 250) + press(60, 60) + dblclick(60, 60)
          + menu(2) + menu(2) + press(200, 200) + menu(2))
EDITOR = (title(2) + menu(5) + pick(16) + move_cell(2, 3) + press_cell(2, 3) + pick(18) + press_cell(5, 5)
          + pick(8) + press_cell(9, 9) + menu(4) + press_cell(2, 3) + pick(12) + press_cell(10, 12) + menu(5)
          + press_cell(5, 5) + press_cell(2, 3) + menu(5) + press_cell(9, 9) + press_cell(5, 5) + press_cell(10, 12)
          + menu(4) + move(140, 200) + press(140, 200) + menu(5) + menu(0))
FILES = (title(4, SAVE["saved"]) + title(3, OPEN["saved"]) + title(4, SAVE["folder"]) + title(4, SAVE["nowhere"])
         + title(4, SAVE["underfile"]) + title(3, OPEN["truncated"]) + title(3, OPEN["palette"])
         + title(3, OPEN["offset"]) + title(3, OPEN["small"]) + title(3, OPEN["folder"]) + title(3, OPEN["text"])
         + title(3, OPEN["empty"]) + title(3, OPEN["missing"]) + title(3, OPEN["other"]) + title(3, OPEN["topdown"])
         + title(3, OPEN["cancel"]) + title(4, SAVE["cancel"]) + title(1) + title(3, OPEN["stages"]))


def edits(width_code, height_code, pixel_writes):
    out = bytes([0, width_code, height_code, len(pixel_writes)])
    for x, y, v in pixel_writes:
        out += bytes([x, y, v & 255, v >> 8 & 255, v >> 16 & 255])
    return out


def raw(stage_file_bytes):
    n = len(stage_file_bytes)
    return bytes([1, n & 255, n >> 8]) + stage_file_bytes


def session_seeds(stage_file):
    base = edits(2, 2, [])
    write("stage_session", "play.bin", base + PLAY)
    write("stage_session", "select.bin", base + SELECT)
    write("stage_session", "editor.bin", base + EDITOR)
    write("stage_session", "files.bin", base + FILES)
    # Out-of-range values: a huge stock, hint steps outside the field, wall bits outside it.
    odd = edits(2, 2, [(0, 13, 0xFFFFFF), (0, 31, 50), (0, 32, 0x7FFF), (0, 33, 31 | 1 << 5 | 15 << 10),
                       (0, 0, 0xFFFF), (1, 32, 18 | 14 << 5 | 15 << 10), (0, 70, 0x123456)])
    write("stage_session", "odd-values.bin", odd + menu(0) + menu(0) + PLAY + menu(2) + press(300, 250))
    write("stage_session", "too-small.bin", edits(0, 0, []) + PLAY)
    # Stage 0's first step made an I (17) at a free place; the stage gives no I.
    write("stage_session", "hint-without-stock.bin",
          edits(2, 2, [(0, 32, 17 | 9 << 5 | 4 << 10)]) + menu(0) + menu(0) + pick(18) + press_cell(2, 2) + PLAY)
    if stage_file:
        with open(stage_file, "rb") as f:
            data = f.read()
        write("bmp_read", "committed-stages.bmp", data)
        write("stage_session", "committed-stages.bin", raw(data) + PLAY + SELECT)
        write("stage_session", "committed-editor.bin", raw(data) + EDITOR + FILES)
        # Stage 1 by its three hints, then one piece lifted and put back: the clear.
        solve = menu(0) * 3 + press_cell(7, 6) + press_cell(7, 6)
        write("stage_session", "committed-clear.bin", raw(data) + solve + menu(0) + SELECT)
    write("stage_session", "pal8-stages.bin", raw(stage_file_8bit(False)) + PLAY + SELECT)
    write("stage_session", "rle8-stages.bin", raw(stage_file_8bit(True)) + PLAY)
    write("stage_session", "rle8-padded-stages.bin", raw(stage_file_8bit(True, padded=True)) + PLAY)
    write("stage_session", "small-picture.bin", raw(paletted(8)) + PLAY)


def stage_file_8bit(compressed, padded=False):
    """A 30 x 71 stage file of 8 bits per pixel: the palette holds the values. Stage s
    has a wall in its top left cell, one O piece and one I piece, and their hints.
    `padded`: RLE rows run on to 32 pixels, as ImageMagick writes them."""
    values = [0, 0x4000, 1, 18 + 32 * 6 + 1024 * 9, 16 + 32 * 3 + 1024 * 4]
    pal = b"".join(bytes([v >> 16 & 255, v >> 8 & 255, v & 255, 0]) for v in values)
    rows = []
    for y in range(71):
        index = {0: 1, 13 + 16: 2, 13 + 18: 2, 32: 3, 33: 4}.get(y, 0)
        rows.append([index] * 30)
    if not compressed:
        data = b"".join(pad(bytes(r)) for r in reversed(rows))
        return bitmap(info_header(40, 30, 71, 8, 0, len(data), len(values)), pal, data)
    data = bytearray()
    for r in reversed(rows):
        data += bytes([32 if padded else 30, r[0], 0, 0])
    data += b"\0\1"
    return bitmap(info_header(40, 30, 71, 8, 1, len(data), len(values)), pal, bytes(data))


TEXT = """# two stages, one raw
stage 1
##........##
#..........#
............
............
............
............
............
............
............
............
............
#..........#
##........##
stock 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 2 1 3
hint 16 2 3
hint 18 5 5

stage 30
raw 0 0x10 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 16777215
"""


def text_seeds(stage_text):
    write("stage_text", "two-stages.txt", TEXT.encode())
    write("stage_text", "empty-stage.txt", b"stage 7\r\n" + b"............\r\n" * 13 + b"stock" + b" 0" * 19 + b"\r\n")
    write("stage_text", "error.txt", b"stage 31\n")
    if stage_text:
        with open(stage_text, "rb") as f:
            write("stage_text", "committed-stages.txt", f.read())


def replay_seeds():
    shots = os.path.join(ROOT, "docs", "shots")
    for name in sorted(os.listdir(shots)):
        if name.endswith(".events"):
            with open(os.path.join(shots, name), "rb") as f:
                write("replay_events", name, f.read())
    lines = ("# every kind\nmove 1 2\r\npress left 3 4\npress right -5 6\n  press\tmiddle 7 8\ndblclick 9 10\n"
             "open /a b/ステージ.bmp\nopen cancel\nsave ./cancel\nsave cancel\nmove 99999999999 1\n")
    write("replay_events", "lines.events", lines.encode())
    # A path cut short by a NUL byte would name another file.
    write("replay_events", "nul-in-path.events", b"save saved.bmp\0anything\nopen x\0\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--stage-file", default=os.path.join(ROOT, "bmp", "面データ.bmp"))
    parser.add_argument("--stage-text", default=os.path.join(ROOT, "bmp", "面データ.txt"))
    args = parser.parse_args()
    stage_file = args.stage_file if os.path.exists(args.stage_file) else None
    stage_text = args.stage_text if os.path.exists(args.stage_text) else None
    bmp_seeds()
    session_seeds(stage_file)
    text_seeds(stage_text)
    replay_seeds()
    for what, path, found in (("stage file", args.stage_file, stage_file), ("stage text", args.stage_text, stage_text)):
        if found is None:
            print("no", what, "at", path, "- its seeds are left out")


if __name__ == "__main__":
    main()
