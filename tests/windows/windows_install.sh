#!/usr/bin/env bash
# kvadrel-windows.msi under Wine, for a player whose user name has letters beyond ASCII:
# a silent install (msiexec /i /qn) puts the game, the stage tool, README.txt and the
# art into the user's programs folder with a Start menu shortcut and an Apps & features
# entry; the installed game, started in its shortcut's folder, plays stage 1 to its
# clear in a real window under Xvfb and saves through its dialog into Documents; a
# rebuild of the same version, then a higher version, each replace the installed one
# (one entry, its version); a lower version is refused; msiexec /x leaves no file or
# entry of ours, and the stage files the player saved, in Documents and in the game's
# folder, stay.
# Usage: windows_install.sh MSI ZIP KVADREL KVADREL_STAGES BMP_DIR WXS
# Points are "X Y" pairs, split into two words on purpose.
# shellcheck disable=SC2046,SC2086
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/windows_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need_wine
need Xvfb xdpyinfo xdotool xwininfo import compare convert awk cmp python3 wixl msibuild msiinfo
MSI=$1
KVADREL=$3
STAGES_TOOL=$4
WXS=$6
MAKE_MSI=$(dirname "$WXS")/make_msi.sh
[ -f "$MSI" ] || fail "no installer at $MSI (windows/build.sh makes it)"

start_xvfb
# The prefix's user and its home of the test's own: Wine names the profile folder after
# USER and links Documents to HOME.
export USER="Jürgen_ユーザー" LOGNAME="Jürgen_ユーザー" HOME="$WORK/home"
mkdir -p "$HOME"
start_wine
unpack_zip "$2"
make_game_dir "$5"

windows_path() { "$WINE64" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
USER_DIR="$WINEPREFIX/drive_c/users/$USER"
[ -d "$USER_DIR" ] || fail "no user folder $USER_DIR in the prefix: $(ls "$WINEPREFIX/drive_c/users")"
DOCUMENTS="$USER_DIR/Documents"
INSTALLED="$USER_DIR/AppData/Local/Programs/Kvadrel"
SHORTCUT="$USER_DIR/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kvadrel.lnk"

msiexec() {
    "$WINE64" msiexec "$@" >>"$WORK/msiexec.log" 2>&1
}

# The Apps & features entries named Kvadrel: "DisplayVersion Publisher" a line. A
# per-user product is listed under the user's key; Wine lists it under the machine's.
uninstall_entries() {
    local root
    for root in HKCU HKLM; do
        "$WINE64" reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null | tr -d '\r'
    done | awk '/^HK/ { if (name == "Kvadrel") print version, publisher; name = version = publisher = "" }
                $1 == "DisplayName" { name = substr($0, index($0, $3)) }
                $1 == "DisplayVersion" { version = $3 }
                $1 == "Publisher" { publisher = substr($0, index($0, $3)) }
                END { if (name == "Kvadrel") print version, publisher }'
}

# expect_entries "VERSION PUBLISHER" WHEN: Apps & features lists Kvadrel once, so.
expect_entries() {
    local seen
    seen=$(uninstall_entries)
    [ "$seen" = "$1" ] || fail "$2 Apps & features lists Kvadrel as '$seen', not once as '$1'"
}

property() { msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' -v name="$2" '$1 == name { print $2 }'; }
VERSION=$(property "$MSI" ProductVersion)
IFS=. read -r major minor patch <<<"$VERSION"
HIGHER="$major.$minor.$((patch + 1))"
LOWER_MSI="$MSI"

# make_msi VERSION OUT: another build of the installer from the same folder.
make_msi() {
    (cd "$(dirname "$MSI")" && sh "$MAKE_MSI" "$WXS" "$1" "$2") >"$WORK/make_msi.log" 2>&1 ||
        fail "cannot build the installer of version $1: $(tail -n 5 "$WORK/make_msi.log")"
}

msiexec /i "$(windows_path "$MSI")" /qn || fail "msiexec /i failed (status $?): $(tail -n 5 "$WORK/msiexec.log")"

# The files, each equal to the zip's.
expected=$(cd "$WIN_DIR" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ -d "$INSTALLED" ] || fail "nothing installed in $INSTALLED"
seen=$(cd "$INSTALLED" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$seen" = "$expected" ] || fail "the installed folder holds
$seen
not
$expected"
while read -r f; do
    cmp -s "$WIN_DIR/$f" "$INSTALLED/$f" || fail "the installed $f differs from the zip's"
done <<<"$expected"

# The Start menu shortcut: kvadrel.exe, started in its folder, with its icon.
[ -f "$SHORTCUT" ] || fail "no Start menu shortcut at $SHORTCUT"
installed_win=$(windows_path "$INSTALLED")
# The shortcut's UTF-16 strings, which hold the user's name as it is, one a line.
links=$(python3 -c '
import re, sys
data = open(sys.argv[1], "rb").read()
for start in (0, 1):
    text = data[start:len(data) - (len(data) - start) % 2].decode("utf-16-le", "replace")
    for run in re.findall(r"[^\x00-\x1f\ufffd]{4,}", text):
        print(run)' "$SHORTCUT")
# The target is the list of its path's folders and file, each a string of its own,
# in order.
target=$(tr '\\' '\n' <<<"${installed_win#?:\\}\\kvadrel.exe")
awk 'NR == FNR { want[++n] = $0; next } $0 == want[k + 1] { k++ } END { exit k != n }' \
    <(printf '%s\n' "$target") - <<<"$links" || fail "the shortcut does not start $installed_win\\kvadrel.exe: $links"
# The strings that end with a backslash are folders: the working folder is one.
grep '\\$' <<<"$links" | grep -qiF "$installed_win\\" || fail "the shortcut does not start in $installed_win: $links"
grep -qi 'kvadrel\.ico$' <<<"$links" || fail "the shortcut has no icon: $links"

expect_entries "$VERSION Kvadrel developers" "after the install"

# The installed game, started in the shortcut's folder, plays stage 1 to its clear.
"$STAGES_TOOL" dump "$GAME_DIR/bmp/面データ.bmp" >"$WORK/stages.txt" || fail "cannot dump the stage file"
stage_hints "$WORK/stages.txt" 1 >"$WORK/hints.txt"
[ -s "$WORK/hints.txt" ] || fail "stage 1 records no hints to play"
{
    while read -r piece gx gy; do
        echo "press left $(piece_point "$piece")"
        echo "move $(cell_point "$gx" "$gy")"
        echo "press left $(cell_point "$gx" "$gy")"
    done <"$WORK/hints.txt"
} >"$WORK/stage1.events"
replay "$WORK/stage1.events" "$WORK/shots"

game_window() {
    xdotool search --onlyvisible --name '^Kvadrel$' 2>/dev/null | head -n 1
}
start_windows_game "$INSTALLED"
wait_game_window
expect_screen "$WID" "$WORK/shots/0000.bmp" "the installed game's first frame"
play_and_compare "$WORK/stage1.events" "$WORK/shots" 1
expect_field "$WORK/screen.png" "$(stage_field "$WORK/stages.txt" 2)" "the installed game after the clear"
# Saved through the dialog, which starts in Documents with a new file's name.
act "$WID" press left $TITLE_BUTTON
act "$WID" move $(title_point 4)
act "$WID" press left $(title_point 4)
answer_dialog "$(dialog_window)" Return
[ -s "$DOCUMENTS/my-stages.bmp" ] || fail "the save dialog wrote no my-stages.bmp into $DOCUMENTS: $(ls -la "$DOCUMENTS/")"
act "$WID" move $(title_point 5)
act "$WID" press left $(title_point 5)
wait_exit || fail "the installed game ended with status $?: $(cat "$WORK/game.log")"
WID=""
cp "$DOCUMENTS/my-stages.bmp" "$WORK/documents-save.bmp"

# A stage file saved into the game's own folder, by the installed game.
{
    echo "press left $TITLE_BUTTON"
    echo "move $(title_point 4)"
    echo "save my-stages.bmp"
    echo "press left $(title_point 4)"
} >"$INSTALLED/save.events"
(cd "$INSTALLED" && "$WINE64" kvadrel.exe --replay save.events --no-shots) >"$WORK/save.log" 2>&1 ||
    fail "the installed game did not replay the save: $(tail -n 3 "$WORK/save.log")"
rm "$INSTALLED/save.events"
[ -s "$INSTALLED/my-stages.bmp" ] || fail "the save into the game's folder wrote nothing: $(cat "$WORK/save.log")"
cp "$INSTALLED/my-stages.bmp" "$WORK/folder-save.bmp"
players_files() {
    cmp -s "$DOCUMENTS/my-stages.bmp" "$WORK/documents-save.bmp" || fail "$1 the stage file in Documents is gone or changed"
    cmp -s "$INSTALLED/my-stages.bmp" "$WORK/folder-save.bmp" || fail "$1 the stage file in the game's folder is gone or changed"
}
installed_files() {
    seen=$(cd "$INSTALLED" && find . -type f -not -name my-stages.bmp | sed 's|^\./||' | LC_ALL=C sort)
    [ "$seen" = "$expected" ] || fail "$1 the installed folder holds
$seen"
    while read -r f; do
        cmp -s "$WIN_DIR/$f" "$INSTALLED/$f" || fail "$1 the installed $f differs from the zip's"
    done <<<"$expected"
}

# Another build of the same version: a product code of its own, and it replaces the
# installed one instead of installing beside it.
make_msi "$VERSION" "$WORK/rebuild.msi"
[ "$(property "$WORK/rebuild.msi" ProductCode)" != "$(property "$MSI" ProductCode)" ] ||
    fail "two builds of one version have one product code: the rebuild tries nothing"
msiexec /i "$(windows_path "$WORK/rebuild.msi")" /qn || fail "installing the rebuild failed: $(tail -n 5 "$WORK/msiexec.log")"
expect_entries "$VERSION Kvadrel developers" "after a rebuild of $VERSION,"
installed_files "after a rebuild,"
players_files "after a rebuild,"

# A higher version replaces the installed game: one entry, the new version; the lower
# one is then refused and changes nothing.
make_msi "$HIGHER" "$WORK/higher.msi"
msiexec /i "$(windows_path "$WORK/higher.msi")" /qn || fail "installing version $HIGHER failed: $(tail -n 5 "$WORK/msiexec.log")"
expect_entries "$HIGHER Kvadrel developers" "after the upgrade to $HIGHER,"
installed_files "after the upgrade,"
players_files "after the upgrade,"
! msiexec /i "$(windows_path "$LOWER_MSI")" /qn || fail "version $VERSION was installed over $HIGHER"
expect_entries "$HIGHER Kvadrel developers" "after a refused downgrade,"
installed_files "after a refused downgrade,"

# Uninstalled: no program, file, shortcut or entry of ours; the player's files stay.
msiexec /x "$(windows_path "$WORK/higher.msi")" /qn || fail "msiexec /x failed: $(tail -n 5 "$WORK/msiexec.log")"
[ -z "$(uninstall_entries)" ] || fail "Apps & features still lists Kvadrel: $(uninstall_entries)"
players_files "after uninstalling,"
left=$(find "$INSTALLED" -mindepth 1 -not -name my-stages.bmp)
[ -z "$left" ] || fail "left behind: $left"
[ ! -e "$SHORTCUT" ] || fail "the Start menu shortcut is left behind"
left=$(find "$WINEPREFIX/drive_c" -iname '*kvadrel*' -not -path '*/windows/Installer/*' -not -path "$INSTALLED" 2>/dev/null)
[ -z "$left" ] || fail "left behind: $left"
echo "windows install test passed: installed, stage 1 cleared and saved, rebuilt, upgraded, uninstalled"
