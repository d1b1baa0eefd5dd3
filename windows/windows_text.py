#!/usr/bin/env python3
"""Writes a UTF-8 text file as Windows' Notepad reads it best: a byte order mark and
CRLF line endings.  Usage: windows_text.py IN OUT"""
import sys

if len(sys.argv) != 3:
    sys.exit("usage: windows_text.py IN OUT")
with open(sys.argv[1], encoding="utf-8") as f:
    text = f.read().replace("\r\n", "\n")
with open(sys.argv[2], "w", encoding="utf-8-sig", newline="\r\n") as f:
    f.write(text)
