#!/usr/bin/env python3
"""Fails when code outside the stage image's own module reads or writes a stage
column by its layout: the row constants, the stage image's pixels, or a hint step's
bit fields spelled out. Everyone else goes through the tables that
stages/stage_image.h decodes and encodes. The format's own tests may use the layout.
Also fails when code outside core/field_bits.h spells out a field row's bits (a wall
row, an occupancy row, a free-cell row, a piece's box row) instead of naming them
there; the test support is held to that too, the tests themselves are not.
Usage: tools/check_stage_format.py [ROOT]"""
import re
import sys
from pathlib import Path

OWNER = {"stages/stage_image.h", "stages/stage_image.cpp"}
FOLDERS = ["files", "draw", "core", "stages", "editor", "menu", "app", "author", "platform", "tools", "bench"]
FIELD_BITS = "core/field_bits.h"
# The stage layout's rules.
STAGE_RULES = [
    (re.compile(r"\bk(?:Wall|Stock|Hint)Row0\b"), "uses the column layout's rows", ()),
    (re.compile(r"\b(?:Read|Write)Pixel\s*\([^;]*\bstageImage\b"), "reads or writes the stage image's pixels", ()),
    # The BMP reader's 5-5-5 colour masks are the same numbers with another meaning.
    (re.compile(r"0x3E0|0x7C00"), "takes a hint step's bit fields apart (use DecodeHintStep)", ("draw/", "files/")),
]
# The field row's bits, spelled out: the forms each encoding's arithmetic takes.
COLUMN = r"\(?\s*(?:c|x|col|column|gx)\b"
FIELD_RULES = [
    (re.compile(r"(?:<<|>>)\s*\(\s*1[46]\s*-"), "spells out a wall or occupancy bit (use WallBit, OccupancyBit)", ()),
    (re.compile(r"\b0x(?:7FF8|38007|3FFFF|3FFF|4000|FFF)\b", re.I), "spells out a field row's mask (name it in core/field_bits.h)",
     ()),
    (re.compile(r"<<\s*14\s*\)\s*>>|>>\s*\(\s*3\s*-|\b8\s*>>\s*" + COLUMN), "spells out a piece box row's bits "
     "(use BoxRowHas, BoxRowOccupancy)", ()),
    (re.compile(r"\b1u?\s*<<\s*" + COLUMN + r"|>>\s*" + COLUMN + r"\s*\)?\s*&\s*1\b"),
     "spells out a free-cell bit (use FreeBit, IsFree, MarkFree, MarkTaken)", ()),
]
# (folders, rules)
SCOPES = [(FOLDERS, STAGE_RULES), (FOLDERS + ["tests/support"], FIELD_RULES)]


def main() -> int:
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    faults = []
    for folders, rules in SCOPES:
        owners = OWNER if rules is STAGE_RULES else {FIELD_BITS}
        for folder in folders:
            for path in sorted((root / folder).rglob("*")):
                if path.suffix not in (".cpp", ".h") or not path.is_file():
                    continue
                name = path.relative_to(root).as_posix()
                if name in owners:
                    continue
                for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                    for pattern, what, allowed in rules:
                        if any(name == a or (a.endswith("/") and name.startswith(a)) for a in allowed):
                            continue
                        if pattern.search(line):
                            faults.append(f"{name}:{number}: {what}: {line.strip()}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} place(s) know the stage column's layout or a field row's bits outside their own module")
        return 1
    print("only stages/stage_image knows the stage column's layout, only core/field_bits.h a field row's bits")
    return 0


if __name__ == "__main__":
    sys.exit(main())
