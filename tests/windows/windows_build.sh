#!/usr/bin/env bash
# windows/build.sh from the source tree: the folder and the zip hold what a player
# needs, README.txt is as Notepad wants it and tells how to play, the installer is
# written with CMake's version, and the programs import nothing but Windows' own DLLs
# and carry that version in their version resource and their manifest.
# Usage: windows_build.sh SOURCE_DIR BUILD_DIR VERSION
set -u
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
ROOT=$1
BUILD=$2
VERSION=$3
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
# How to play, in the words of a Windows player: what each mouse button and each
# button of the block menu does.
for words in "How to play" "Left-click on the field to place" "Right-click to put down" \
    "right-click a placed piece to send it back" "The ? button (hint)" "Reset starts the stage" \
    "Stage shows the thirty stages" "Title shows the title menu" "A field filled by hints is not cleared"; do
    tr -d '\r' <"$readme" | tr '\n' ' ' | tr -s ' ' | grep -qF "$words" || fail "README.txt does not say \"$words\""
done

# The installer's properties: CMake's version, a product code, the one upgrade code,
# and an upgrade row that takes the same version too (a rebuild replaces it).
msi=$BUILD/kvadrel-windows.msi
[ -s "$msi" ] || fail "no installer $msi"
properties=$(msiinfo export "$msi" Property | tr -d '\r')
property() { awk -F '\t' -v name="$1" '$1 == name { print $2 }' <<<"$properties"; }
[ "$(property ProductVersion)" = "$VERSION" ] || fail "the installer's ProductVersion is '$(property ProductVersion)', not $VERSION"
[ "$(property UpgradeCode)" = "{AFF9E866-6966-40EC-9160-1E63CFE0572F}" ] ||
    fail "the installer's UpgradeCode is '$(property UpgradeCode)'"
grep -qE '^\{[0-9A-F-]{36}\}$' <<<"$(property ProductCode)" || fail "the installer's ProductCode is '$(property ProductCode)'"
upgrade=$(msiinfo export "$msi" Upgrade | tr -d '\r' | awk -F '\t' '$7 == "WIX_UPGRADE_DETECTED" { print $3, $5 }')
[ -n "$upgrade" ] && [ "${upgrade% *}" = "$VERSION" ] && [ $((${upgrade#* } & 512)) -ne 0 ] ||
    fail "the installer's upgrade row '$upgrade' does not take version $VERSION itself"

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
# The version resource and the manifest of each program: CMake's version.
IFS=. read -r major minor patch <<<"$VERSION"
for exe in kvadrel.exe kvadrel-stages.exe; do
    resources=$(x86_64-w64-mingw32-windres -J coff -O rc -i "$PACKAGE/$exe" 2>&1) || fail "cannot read $exe's resources: $resources"
    for line in "FILEVERSION $major, $minor, $patch, 0" "PRODUCTVERSION $major, $minor, $patch, 0" \
        "VALUE \"FileVersion\", \"$VERSION\"" "VALUE \"ProductVersion\", \"$VERSION\"" \
        "VALUE \"ProductName\", \"Kvadrel\"" "VALUE \"CompanyName\", \"Kvadrel developers\"" \
        "VALUE \"OriginalFilename\", \"$exe\"" "VALUE \"FileDescription\", \"Kvadrel"; do
        grep -qF "$line" <<<"$resources" || fail "$exe's version resource has no $line: $(grep -A30 VERSIONINFO <<<"$resources")"
    done
    identity=$(grep -ao '<assemblyIdentity type="win32" name="Kvadrel[^"]*" version="[^"]*"' "$PACKAGE/$exe")
    [ "${identity##*version=}" = "\"$VERSION.0\"" ] || fail "$exe's manifest names '$identity', not version $VERSION.0"
done
echo "windows build test passed"
