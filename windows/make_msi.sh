#!/bin/sh
# Makes the installer: windows/make_msi.sh WXS VERSION OUT, run in the Windows build
# directory (kvadrel-windows\, kvadrel.ico and _ForceCodepage.idt there).
# wixl writes the database's strings in the code page of the language WINDOWS_LANGUAGE
# names (Japanese: 932, which holds the art's file names) but marks the database as in
# the installing system's code page; msibuild then marks it 932, so that every Windows
# reads the names right.
# Every build gets a product code of its own. The upgrade row wixl writes finds only
# lower versions, so a rebuild of one version would install beside the one installed:
# the row is made to take the same version too, and one Apps & features entry stays.
set -eu
[ $# -eq 3 ] || { echo "usage: make_msi.sh WXS VERSION OUT" >&2; exit 2; }
WXS=$1
VERSION=$2
case $3 in /*) OUT=$3 ;; *) OUT=$(pwd)/$3 ;; esac
rm -f "$OUT"
WINDOWS_LANGUAGE=ja wixl -a x64 -D Version="$VERSION" -D Package=kvadrel-windows -D Icon=kvadrel.ico -o "$OUT" "$WXS"
WINDOWS_LANGUAGE=ja msibuild "$OUT" -i _ForceCodepage.idt

# The Upgrade table as text (msiinfo export), the row that removes the installed
# product given "version at most VERSION": attribute 512 (maximum included) added.
TABLE=$(mktemp -d)
trap 'rm -rf "$TABLE"' EXIT
msiinfo export "$OUT" Upgrade >"$TABLE/Upgrade.idt"
awk -F '\t' -v OFS='\t' '
    { sub(/\r$/, "") }
    NR > 3 && $7 == "WIX_UPGRADE_DETECTED" { if ($5 % 1024 < 512) $5 += 512; found = 1 }
    { printf "%s\r\n", $0; next }
    END { if (!found) { print "make_msi.sh: wixl wrote no upgrade row" > "/dev/stderr"; exit 1 } }' \
    "$TABLE/Upgrade.idt" >"$TABLE/Upgrade.new"
mv "$TABLE/Upgrade.new" "$TABLE/Upgrade.idt"
(cd "$TABLE" && msibuild "$OUT" -i Upgrade.idt) || { echo "make_msi.sh: cannot rewrite the upgrade row" >&2; exit 1; }
