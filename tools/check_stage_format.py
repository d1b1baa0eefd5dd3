#!/usr/bin/env python3
"""Fails when code outside the stage image's own module reads or writes a stage
column by its layout: the row constants, the stage image's pixels, a wall bit or a
hint step's bit fields spelled out. Everyone else goes through the tables that
stages/stage_image.h decodes and encodes. The format's own tests may use the layout.
Usage: tools/check_stage_format.py [ROOT]"""
import re
import sys
from pathlib import Path

OWNER = {"stages/stage_image.h", "stages/stage_image.cpp"}
FOLDERS = ["files", "draw", "core", "stages", "editor", "menu", "app", "author", "platform", "tools", "bench"]
# (pattern, what it means, where else it may stand: a file, or a folder ending in "/")
RULES = [
    (re.compile(r"\bk(?:Wall|Stock|Hint)Row0\b"), "uses the column layout's rows", ()),
    (re.compile(r"\b(?:Read|Write)Pixel\s*\([^;]*\bstageImage\b"), "reads or writes the stage image's pixels", ()),
    # WallBit's own home; the field model's occupancy rows use the same bits.
    (re.compile(r"(?:<<|>>)\s*\(\s*14\s*-"), "spells out a wall bit (use WallBit)", ("core/game_state.h",)),
    # The BMP reader's 5-5-5 colour masks are the same numbers with another meaning.
    (re.compile(r"0x3E0|0x7C00"), "takes a hint step's bit fields apart (use DecodeHintStep)", ("draw/", "files/")),
]


def main() -> int:
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    faults = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            name = path.relative_to(root).as_posix()
            if name in OWNER:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                for pattern, what, allowed in RULES:
                    if any(name == a or (a.endswith("/") and name.startswith(a)) for a in allowed):
                        continue
                    if pattern.search(line):
                        faults.append(f"{name}:{number}: {what}: {line.strip()}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} place(s) outside stages/stage_image know the stage column's layout")
        return 1
    print("only stages/stage_image knows the stage column's layout")
    return 0


if __name__ == "__main__":
    sys.exit(main())
