#!/usr/bin/env bash
# The golden lists checked against kvadrel.exe --replay under Wine: the Windows build
# draws every shot of every session exactly as the lists hold.
# Usage: golden_windows.sh ZIP
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/windows_session.sh"
need_wine
need python3
start_wine
unpack_zip "$1"
python3 "$(dirname "$0")/golden.py" check --wine "$WINE64" --art "$WIN_DIR/bmp" --keep "$WORK/differing" \
    "$WIN_DIR/kvadrel.exe" || fail "kvadrel.exe draws shots other than the golden lists hold"
echo "golden windows test passed"
