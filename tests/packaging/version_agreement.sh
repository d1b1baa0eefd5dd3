#!/usr/bin/env bash
# Every place that names the version names CMake's: NEWS's newest release, both
# programs' --version, the installed AppStream file's newest release, both manual
# pages and the Debian changelog; the MSI's ProductVersion when the Windows build has
# made one (the .deb's own Version is checked where the package is built).
# Usage: version_agreement.sh BUILD_DIR SOURCE_DIR VERSION [MSI]
set -u
BUILD=$1
SOURCE=$2
VERSION=$3
MSI=${4:-}
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
agree() {  # agree PLACE FOUND
    if [ "$2" = "$VERSION" ]; then echo "$1: $2"; else fail "$1 says \"$2\", not $VERSION"; fi
}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

agree NEWS "$(sed -nE 's/^([0-9]+\.[0-9]+\.[0-9]+) \([0-9-]+\)$/\1/p' "$SOURCE/NEWS" | head -n 1)"

prefix="$WORK/prefix"
env -u DESTDIR cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
    { echo "FAIL: cmake --install: $(cat "$WORK/install.log")" >&2; exit 1; }
for program in kvadrel kvadrel-stages; do
    [ -x "$prefix/games/$program" ] || continue  # a build without the window has no game
    agree "$program --version" "$("$prefix/games/$program" --version | sed -n "1s/^$program //p")"
done
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
agree "AppStream" "$(grep -o '<release version="[^"]*"' "${metainfo[0]}" | head -n 1 | cut -d'"' -f2)"
for page in kvadrel kvadrel-stages; do
    agree "$page.6" "$(zcat -f "$prefix/share/man/man6/$page.6"* | sed -nE 's/^\.TH .* "Kvadrel ([^"]*)" .*/\1/p')"
done
agree "changelog" "$(zcat -f "$prefix/share/doc/kvadrel/changelog"* | sed -nE '1s/^kvadrel \(([^)]*)\).*/\1/p')"

if [ -n "$MSI" ] && [ -f "$MSI" ] && command -v msiinfo >/dev/null; then
    agree "MSI ProductVersion" "$(msiinfo export "$MSI" Property | tr -d '\r' | sed -n 's/^ProductVersion\t//p')"
else
    echo "no MSI to read (the Windows build has not run, or msiinfo is missing)"
fi
[ "$failed" -eq 0 ] && echo "every place names version $VERSION"
exit "$failed"
