#!/usr/bin/env python3
"""Fails when a C++ source file does not open with a comment saying what it is.
Usage: tools/check_head_comments.py [ROOT]"""
import subprocess
import sys
from pathlib import Path


def main() -> int:
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    files = subprocess.run(["git", "-C", str(root), "ls-files", "*.cpp", "*.h"], capture_output=True, text=True,
                           check=True).stdout.split()
    missing = []
    for name in files:
        with open(root / name, encoding="utf-8", errors="replace") as f:
            first = f.readline()
        if not first.startswith("// ") or len(first.strip()) < 12:
            missing.append(name)
    for name in missing:
        print(f"{name}: the first line is not a comment saying what the file is")
    print(f"head comments: {len(files) - len(missing)} of {len(files)} files open with one")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
