#!/usr/bin/env bash
# windows/build.sh from the source tree: the folder and the zip hold what a player
# needs, README.txt is as Notepad wants it, the installer is written, and the programs
# import nothing but Windows' own DLLs.
# Usage: windows_build.sh SOURCE_DIR BUILD_DIR
set -u
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
ROOT=$1
BUILD=$2
command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || { echo "SKIP: MinGW-w64 is not installed" >&2; exit 77; }
command -v x86_64-w64-mingw32-objdump >/dev/null 2>&1 || { echo "SKIP: MinGW-w64 binutils are not installed" >&2; exit 77; }
command -v wixl >/dev/null 2>&1 && command -v msibuild >/dev/null 2>&1 || { echo "SKIP: wixl or msitools is not installed" >&2; exit 77; }
nice "$ROOT/windows/build.sh" "$BUILD" || fail "windows/build.sh failed"

PACKAGE=$BUILD/kvadrel-windows
expected="README.txt
bmp/クリア.bmp
bmp/タイトル.bmp
bmp/ブロック.bmp
bmp/レイアウト.bmp
bmp/数字.bmp
bmp/空ブロック.bmp
bmp/雑用.bmp
bmp/面データ.bmp
kvadrel-stages.exe
kvadrel.exe"
seen=$(cd "$PACKAGE" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$seen" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "the folder holds
$seen"
for f in "$ROOT"/bmp/*.bmp; do
    cmp -s "$f" "$PACKAGE/bmp/$(basename "$f")" || fail "$(basename "$f") differs from the repository's"
done
zipped=$(cmake -E tar tf "$BUILD/kvadrel-windows.zip" | grep -v '/$' | LC_ALL=C sort)
[ "$zipped" = "$(sed 's|^|kvadrel-windows/|' <<<"$seen" | LC_ALL=C sort)" ] || fail "the zip holds
$zipped"

# README.txt as Notepad shows it right: a UTF-8 byte order mark, CRLF line endings.
readme=$PACKAGE/README.txt
[ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "README.txt has no UTF-8 byte order mark"
[ "$(tr -cd '\n' <"$readme" | wc -c)" -gt 5 ] || fail "README.txt has hardly any lines"
[ "$(tr -cd '\n' <"$readme" | wc -c)" = "$(grep -c $'\r$' "$readme")" ] || fail "README.txt has a line not ended by CRLF"
iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "README.txt is not UTF-8"
[ -s "$BUILD/kvadrel-windows.msi" ] || fail "no installer $BUILD/kvadrel-windows.msi"

# Windows' own DLLs only: no libgcc, libstdc++ or winpthread beside the program.
system_dlls="^(kernel32|user32|gdi32|comdlg32|shell32|winmm|msvcrt|advapi32|ole32)\.dll$"
for exe in kvadrel.exe kvadrel-stages.exe; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$PACKAGE/$exe" | awk '/DLL Name:/ { print tolower($3) }')
    [ -n "$dlls" ] || fail "$exe imports no DLL at all: not a Windows program?"
    others=$(grep -vE "$system_dlls" <<<"$dlls")
    [ -z "$others" ] || fail "$exe needs DLLs that Windows does not have: $others"
done
x86_64-w64-mingw32-objdump -p "$PACKAGE/kvadrel.exe" | grep -q "Subsystem.*Windows GUI" ||
    fail "kvadrel.exe is not a GUI program: it would open a console window"
x86_64-w64-mingw32-objdump -p "$PACKAGE/kvadrel-stages.exe" | grep -q "Subsystem.*Windows CUI" ||
    fail "kvadrel-stages.exe is not a console program"
echo "windows build test passed"
