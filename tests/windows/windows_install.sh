#!/usr/bin/env bash
# kvadrel-windows.msi under Wine: a silent install (msiexec /i /qn) puts the game, the
# stage tool, README.txt and the art into the user's programs folder with a Start menu
# shortcut and an Apps & features entry; the installed game, started in its shortcut's
# folder, plays stage 1 to its clear in a real window under Xvfb; a newer MSI replaces
# the installed one (one entry, its version); msiexec /x leaves no file or entry of ours.
# Usage: windows_install.sh MSI ZIP KVADREL KVADREL_STAGES BMP_DIR WXS
# Points are "X Y" pairs, split into two words on purpose.
# shellcheck disable=SC2046,SC2086
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/windows_session.sh"
source "$(dirname "$0")/../support/window_steps.sh"
need_wine
need Xvfb xdpyinfo xdotool xwininfo import compare convert awk cmp strings wixl msibuild
MSI=$1
KVADREL=$3
STAGES_TOOL=$4
[ -f "$MSI" ] || fail "no installer at $MSI (windows/build.sh makes it)"

start_xvfb
start_wine
unpack_zip "$2"
make_game_dir "$5"

windows_path() { "$WINE64" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
USER_DIR=$("$WINE64" cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')
USER_DIR=$("$WINE64" winepath -u "$USER_DIR" 2>/dev/null | tr -d '\r')
[ -d "$USER_DIR" ] || fail "no user folder in the prefix: $USER_DIR"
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
links=$(strings -el "$SHORTCUT"; strings "$SHORTCUT")
grep -qiF "$installed_win\\kvadrel.exe" <<<"$links" || fail "the shortcut does not start $installed_win\\kvadrel.exe: $links"
# The strings that end with a backslash are folders: the working folder is one.
grep '\\$' <<<"$links" | grep -qiF "$installed_win\\" || fail "the shortcut does not start in $installed_win: $links"
grep -qi 'kvadrel\.ico$' <<<"$links" || fail "the shortcut has no icon: $links"

[ "$(uninstall_entries)" = "0.1.0 Kvadrel developers" ] ||
    fail "Apps & features lists: '$(uninstall_entries)', not one Kvadrel 0.1.0 by Kvadrel developers"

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
act "$WID" press left $TITLE_BUTTON
act "$WID" move $(title_point 5)
act "$WID" press left $(title_point 5)
wait_exit || fail "the installed game ended with status $?: $(cat "$WORK/game.log")"
WID=""

# A newer installer replaces the installed game: one entry, the new version.
(cd "$(dirname "$MSI")" && WINDOWS_LANGUAGE=ja wixl -a x64 -D Version=0.1.1 -D Package=kvadrel-windows \
    -D Icon=kvadrel.ico -o "$WORK/newer.msi" "$6" && WINDOWS_LANGUAGE=ja msibuild "$WORK/newer.msi" -i _ForceCodepage.idt) \
    >"$WORK/wixl.log" 2>&1 || fail "cannot build the newer installer: $(tail -n 5 "$WORK/wixl.log")"
msiexec /i "$(windows_path "$WORK/newer.msi")" /qn || fail "installing the newer MSI failed: $(tail -n 5 "$WORK/msiexec.log")"
[ "$(uninstall_entries)" = "0.1.1 Kvadrel developers" ] ||
    fail "after the upgrade Apps & features lists: '$(uninstall_entries)'"
seen=$(cd "$INSTALLED" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$seen" = "$expected" ] || fail "after the upgrade the installed folder holds
$seen"

# Uninstalled: no file, folder, shortcut or entry of ours.
msiexec /x "$(windows_path "$WORK/newer.msi")" /qn || fail "msiexec /x failed: $(tail -n 5 "$WORK/msiexec.log")"
[ ! -e "$INSTALLED" ] || fail "left behind: $(find "$INSTALLED")"
[ ! -e "$SHORTCUT" ] || fail "the Start menu shortcut is left behind"
left=$(find "$WINEPREFIX/drive_c" -iname '*kvadrel*' -not -path '*/windows/Installer/*' 2>/dev/null)
[ -z "$left" ] || fail "left behind: $left"
[ -z "$(uninstall_entries)" ] || fail "Apps & features still lists Kvadrel: $(uninstall_entries)"
echo "windows install test passed: installed, stage 1 cleared, upgraded, uninstalled"
