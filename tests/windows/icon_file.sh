#!/usr/bin/env bash
# The Windows icon file as the Windows build makes it: every size Explorer, the Start
# menu and the task bar ask for (16, 24, 32, 48 and 256, the last stored as PNG), each
# picture the art generator's drawing at that size, pixel for pixel; a file that is no
# bitmap refused. Skipped (77) without ImageMagick.
# Usage: icon_file.sh SOURCE_DIR
set -u
SOURCE=$1
command -v identify >/dev/null && command -v compare >/dev/null || { echo "SKIPPED: no ImageMagick"; exit 77; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

sizes=(16 24 32 48 256)
bmps=()
for size in "${sizes[@]}"; do bmps+=("$SOURCE/share/icons/kvadrel-$size.bmp"); done
python3 "$SOURCE/windows/bmp_to_ico.py" "${bmps[@]}" "$WORK/kvadrel.ico" || { echo "FAIL: bmp_to_ico.py failed" >&2; exit 1; }

[ "$(identify -format '%wx%h ' "$WORK/kvadrel.ico")" = "16x16 24x24 32x32 48x48 256x256 " ] ||
    fail "the icon holds $(identify -format '%wx%h ' "$WORK/kvadrel.ico")"
for i in "${!sizes[@]}"; do
    size=${sizes[$i]}
    [ "$(compare -metric AE "$WORK/kvadrel.ico[$i]" "${bmps[$i]}" null: 2>&1)" = 0 ] ||
        fail "the $size x $size picture differs from share/icons/kvadrel-$size.bmp"
done
# Directory entry of the 256 picture: its data starts with the PNG signature.
python3 - "$WORK/kvadrel.ico" <<'P' || fail "the 256 x 256 picture is not stored as PNG"
import struct, sys
data = open(sys.argv[1], "rb").read()
count, = struct.unpack_from("<H", data, 4)
for i in range(count):
    width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
    if width == 0:
        sys.exit(0 if data[offset:offset + 8] == b"\x89PNG\r\n\x1a\n" else 1)
sys.exit(1)
P

printf 'BM but not a bitmap' >"$WORK/junk.bmp"
status=0
python3 "$SOURCE/windows/bmp_to_ico.py" "$WORK/junk.bmp" "$WORK/junk.ico" 2>"$WORK/junk.err" || status=$?
[ "$status" -eq 1 ] && grep -q "^bmp_to_ico: " "$WORK/junk.err" || fail "a file that is no bitmap: status $status"
[ ! -e "$WORK/junk.ico" ] || fail "an icon was written from a file that is no bitmap"

[ "$failed" -eq 0 ] && echo "kvadrel.ico: ${sizes[*]}, each the drawn picture"
exit "$failed"
