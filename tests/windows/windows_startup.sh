#!/usr/bin/env bash
# kvadrel.exe under Wine when it cannot start, and what it says: with no art beside it
# or in the folder it starts in, and with one art file missing, one error box and no
# game window, the reason (the folders looked in, or the missing file) already on
# standard error while the box is up, and exit status 1 once it is closed; a replay
# started from a terminal prints its reason there; --help names the folders Windows
# looks in.
# Usage: windows_startup.sh ZIP
source "$(dirname "$0")/../support/x11_session.sh"
source "$(dirname "$0")/../support/windows_session.sh"
need_wine
need Xvfb xdpyinfo xdotool xwininfo script iconv

start_xvfb
start_wine
unpack_zip "$1"

windows_path() { "$WINE64" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

# The viewable top-level windows, "ID WIDTHxHEIGHT" a line.
windows_shown() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | grep -oE "^ +0x[0-9a-f]+"); do
        xwininfo -id "$id" 2>/dev/null | awk -v id="$id" '/Map State: IsViewable/ { v = 1 }
            /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { if (v) print id, w "x" h }'
    done
}
one_window() { [ "$(windows_shown | wc -l)" -eq 1 ]; }

# fails_to_start NAME PROGRAM_DIR START_DIR EXPECTED...: kvadrel.exe of PROGRAM_DIR
# started in START_DIR shows one box and no game window, has said every EXPECTED text
# on standard error by then, and exits 1 once the box is closed.
fails_to_start() {
    local name=$1 program=$2 start=$3 text box status
    shift 3
    rm -f "$WORK/game.status"
    (
        cd "$start" || exit
        "$WINE64" "$program/kvadrel.exe" >"$WORK/$name.out" 2>"$WORK/$name.err" &
        echo $! >"$WORK/game.pid"
        wait $!
        echo $? >"$WORK/game.status"
    ) &
    wait_for 60 test -s "$WORK/game.pid" || fail "$name: the game did not start"
    GAME_PID=$(cat "$WORK/game.pid")
    wait_for 60 one_window || fail "$name: no error box appeared; standard error: $(cat "$WORK/$name.err")"
    sleep 1 # a game window would come after the box
    [ "$(windows_shown | wc -l)" -eq 1 ] || fail "$name: more than the error box: $(windows_shown)"
    box=$(windows_shown)
    [ "${box#* }" != 639x390 ] || fail "$name: the game window was shown instead of an error box"
    for text in "$@"; do
        iconv -f UTF-8 -t UTF-8 "$WORK/$name.err" >/dev/null || fail "$name: standard error is not UTF-8"
        grep -qiF -- "$text" "$WORK/$name.err" ||
            fail "$name: standard error does not say \"$text\" while the box is up: $(cat "$WORK/$name.err")"
    done
    xdotool key --window "${box%% *}" Return 2>/dev/null
    wait_exit
    status=$?
    [ "$status" -eq 1 ] || fail "$name: exit status $status after the error box, not 1"
    [ "$(windows_shown | wc -l)" -eq 0 ] || fail "$name: a window stayed after the game ended"
    echo "$name: box, reason on standard error, status 1"
}

# No art anywhere: kvadrel.exe alone, started in another folder. Both folders named.
mkdir -p "$WORK/ひとり" "$WORK/よそ"
cp "$WIN_DIR/kvadrel.exe" "$WORK/ひとり/"
fails_to_start no-art "$WORK/ひとり" "$WORK/よそ" "cannot find its pictures" \
    "$(windows_path "$WORK/よそ")\\bmp" "$(windows_path "$WORK/ひとり")\\bmp"

# One art file missing beside the program, started elsewhere: the file named.
cp -r "$WIN_DIR" "$WORK/欠け"
rm "$WORK/欠け/bmp/タイトル.bmp"
fails_to_start missing-title "$WORK/欠け" "$WORK/よそ" "タイトル.bmp"

# From a terminal, nothing redirected: the replay's reason reaches it.
(cd "$WIN_DIR" && script -qec "$WINE64 kvadrel.exe --replay 無い.events --shots shots" /dev/null) \
    >"$WORK/console.log" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "the replay of a missing events file from a terminal: status $status, not 2"
# Wine's console draws the text a letter at a time, a space as a step right.
sed -e 's/\x1b\[1C/ /g' -e 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$WORK/console.log" | grep -q 'cannot read the events file' ||
    fail "the terminal shows no reason: $(cat -v "$WORK/console.log" | head -c 600)"

# --help names where Windows looks, not the Linux install's folders.
(cd "$WIN_DIR" && "$WINE64" kvadrel.exe --help) >"$WORK/help.txt" 2>&1 || fail "--help failed"
grep -q "beside kvadrel.exe" "$WORK/help.txt" || fail "--help does not name the folder of kvadrel.exe: $(head -5 "$WORK/help.txt")"
! grep -q "share/kvadrel" "$WORK/help.txt" || fail "--help names share/kvadrel"
echo "windows start-up test passed"
